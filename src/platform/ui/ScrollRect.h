#pragma once
// A scroll view: content moved inside a viewport that clips it (the viewport
// gets a RectMask when it has none). Dragging moves the content with the
// pointer, the wheel moves it by scrollSensitivity canvas units a notch. The
// content never leaves the viewport uncovered: taller content stays over the
// whole viewport, shorter content sits at its top (wider content likewise,
// narrower at its left).
//
// verticalNormalizedPosition is 0 with the content's bottom at the viewport's
// bottom and 1 with its top at the top. A position set from code is held while
// the layout changes the content's size (a chat log set to 0 keeps following
// its newest line) until the player drags or scrolls.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflect.h"
#include "platform/ui/LayoutClient.h"
#include "platform/ui/PointerHandler.h"

namespace pandal {

class RectTransform;

class ScrollRect : public Component, public PointerDragHandler, public PointerScrollHandler, public LayoutClient {
    PANDAL_TYPE(ScrollRect)

    Ref<RectTransform> content;
    Ref<RectTransform> viewport; // its own rectangle when not set
    bool horizontal = false;
    bool vertical = true;
    float scrollSensitivity = 40.0f;

    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float position);

    void OnCreate() override;
    void OnStart() override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnScroll(const PointerEvent& event) override;
    void AfterLayout(RectTransform& self) override;

private:
    RectTransform* Viewport() const;
    void RefreshLayout() const;
    // Moves the content by screen pixels, kept in bounds; false when there is nothing to move.
    bool MoveContent(Vec2 pixels);
    void ApplyHeld();

    bool holdVertical = false;
    bool holdHorizontal = false;
    float heldVertical = 0.0f;
    float heldHorizontal = 0.0f;
    bool inLayout = false;
};

} // namespace pandal
