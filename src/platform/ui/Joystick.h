#pragma once
// The on-screen joystick: a finger pressed and dragged inside its rectangle
// gives a vector from the centre, -1..1 per axis (its length at most 1), and
// (0, 0) again when the finger lifts. The game may overwrite the vector; it
// keeps what was written until the finger moves or lifts. One finger at a
// time steers it; others are ignored until that one lifts.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflect.h"
#include "platform/ui/PointerHandler.h"

namespace pandal {

class RectTransform;

class Joystick : public Component, public PointerPressHandler, public PointerDragHandler {
    PANDAL_TYPE(Joystick)

    Vec2 input;
    float handleRange = 1.0f;  // how far the knob travels, in half sizes of the rectangle
    float deadZone = 0.0f;     // lengths below this read as 0
    // An axis whose share is below this fraction of the other's reads as 0, so a
    // drag close to an axis steers along it (tan 22.5 = 0.414 gives eight even sectors).
    float axisSnap = 0.0f;
    Ref<RectTransform> handle; // the knob, moved with the input

    float Horizontal() const { return input.x; }
    float Vertical() const { return input.y; }
    Vec2 Direction() const { return input; }
    void SetInput(Vec2 value);
    bool IsHeld() const { return held; }

    void OnStart() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    bool UsesDragThreshold() const override { return false; }

private:
    void Steer(Vec2 screenPoint);
    void Release();
    void PlaceHandle();

    bool held = false;
    int pointerId = 0;
};

} // namespace pandal
