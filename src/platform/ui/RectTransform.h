#pragma once
// The rectangle of a UI element, placed in its parent's rectangle the way
// common toolkits do it: anchors are fractions of the parent, the pivot a
// fraction of the element; anchoredPosition moves the pivot from the anchor
// point and sizeDelta grows the element beyond the anchors' span. Units are
// canvas units (the reference resolution); the UI system scales them to the
// screen and writes the results here when something has changed.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflect.h"
#include "platform/ui/Rect.h"

namespace pandal {

class RectTransform : public Component {
    PANDAL_TYPE(RectTransform)

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100.0f, 100.0f};

    // ---- Computed by the UI system's layout pass.
    // Where the element is on the screen, its object's scale applied.
    const Rect& ScreenRect() const { return screenRect; }
    // Its size in canvas units, before scale (what layout groups and fitters work in).
    Vec2 LocalSize() const { return localSize; }
    // Canvas units to screen pixels for this element, parents' and own scale included.
    Vec2 ScreenScale() const { return screenScale; }

    void SetSizeWithCurrentAnchors(int axis, float size, Vec2 parentSize);

private:
    friend class LayoutRebuilder;
    Rect screenRect;
    Vec2 localSize;
    Vec2 screenScale{1.0f, 1.0f};
};

} // namespace pandal
