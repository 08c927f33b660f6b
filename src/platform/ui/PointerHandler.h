#pragma once
// What a UI component implements to hear the pointer. The router finds, from
// the topmost element under the pointer up through its parents, the nearest
// active component with each interface, and sends it:
//   press:  OnPointerDown when the pointer goes down on it, OnPointerUp when
//           that pointer goes up (wherever it is then);
//   click:  OnPointerClick when the pointer goes up over the same click
//           target it went down on, and no drag elsewhere took the press;
//   drag:   OnBeginDrag once the pointer has moved a few pixels (or at its first
//           movement, for handlers that skip the threshold), OnDrag for
//           each movement after that, OnEndDrag when it goes up;
//   hover:  OnPointerEnter / OnPointerExit as the element under the pointer changes;
//   scroll: OnScroll with the wheel's movement, for the element under the mouse.
#include "platform/Math.h"

namespace pandal {

struct PointerEvent {
    int pointerId = -1;
    Vec2 position;      // screen pixels, origin bottom left
    Vec2 delta;         // since the last frame
    Vec2 pressPosition; // where this pointer went down
    float scroll = 0.0f; // wheel notches, up positive
};

class PointerPressHandler {
public:
    virtual ~PointerPressHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

class PointerDragHandler {
public:
    virtual ~PointerDragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& event) = 0;
    virtual void OnDrag(const PointerEvent& event) = 0;
    virtual void OnEndDrag(const PointerEvent& event) = 0;
    // Controls that follow the finger at once (sliders, the joystick) start dragging without the threshold.
    virtual bool UsesDragThreshold() const { return true; }
};

class PointerHoverHandler {
public:
    virtual ~PointerHoverHandler() = default;
    virtual void OnPointerEnter(const PointerEvent& event) = 0;
    virtual void OnPointerExit(const PointerEvent& event) = 0;
};

class PointerScrollHandler {
public:
    virtual ~PointerScrollHandler() = default;
    virtual void OnScroll(const PointerEvent& event) = 0;
};

} // namespace pandal
