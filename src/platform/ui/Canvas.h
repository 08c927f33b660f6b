#pragma once
// The root of a UI tree. Its elements are authored in canvas units at the
// reference resolution (landscape 1920x1080) and scaled to the screen: the
// scale follows the width, the height, or a blend of the two, taken in log
// space so that a screen twice as wide and half as tall meets halfway; or,
// with fitInside, the larger scale that still fits the whole reference area
// on the screen, for panels that must not be cut off on a squarer screen.
// A canvas inside another canvas is laid out as an element of the outer one.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflect.h"
#include "platform/ui/Rect.h"

namespace pandal {

class Canvas : public Component {
    PANDAL_TYPE(Canvas)

    Vec2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 0.0f; // 0 follows the width, 1 the height
    bool fitInside = false;          // instead of the match
    std::int32_t sortingOrder = 0;   // higher draws later, over lower ones

    // Screen pixels per canvas unit for a screen of this size.
    float ScaleFor(Vec2 screenSize) const;

    // ---- Set by the UI system's layout pass.
    float ScaleFactor() const { return scaleFactor; }
    const Rect& ScreenRect() const { return screenRect; }
    // The canvas's size in canvas units: the screen divided by the scale.
    Vec2 LocalSize() const { return localSize; }

private:
    friend class UiSystem;
    float scaleFactor = 1.0f;
    Rect screenRect{0.0f, 0.0f, 1920.0f, 1080.0f};
    Vec2 localSize{1920.0f, 1080.0f};
};

} // namespace pandal
