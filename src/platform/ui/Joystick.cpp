/*
 * Turns one pointer's position into a steering vector and moves the knob to match. Press and drag
 * events go through Steer, which shapes the vector and hands it to SetInput; Release sends zero
 * the same way. The held flag and pointerId decide whose events count.
 */
#include "platform/ui/Joystick.h"

#include <cmath>

#include "platform/ui/RectTransform.h"

namespace pandal {

PANDAL_REGISTER(Joystick, Component)
{
    type.State("held", &Joystick::held).State("pointerId", &Joystick::pointerId);

    type.Field("input", &Joystick::input).Range(-1, 1)
        .Field("handleRange", &Joystick::handleRange).Range(0, 100)
        .Field("deadZone", &Joystick::deadZone).Range(0, 1)
        .Field("axisSnap", &Joystick::axisSnap).Range(0, 1)
        .Field("handle", &Joystick::handle);
}

void Joystick::SetInput(Vec2 value)
{
    input = value;
    PlaceHandle();
}

// Its area is its own rectangle; without one it never moves.
void Joystick::OnStart()
{
    if (!GetComponent<RectTransform>())
        LogFieldFault("RectTransform", "is not on its object");
}

// A joystick disabled while pressed would otherwise stay held, and OnPointerDown would refuse the
// next press.
void Joystick::OnDisable() { Release(); }

void Joystick::OnPointerDown(const PointerEvent& event)
{
    if (held)
        return;
    held = true;
    pointerId = event.pointerId;
    Steer(event.position);
}

void Joystick::OnPointerUp(const PointerEvent& event)
{
    if (held && event.pointerId == pointerId)
        Release();
}

void Joystick::OnBeginDrag(const PointerEvent& event) { (void)event; }

void Joystick::OnDrag(const PointerEvent& event)
{
    if (held && event.pointerId == pointerId)
        Steer(event.position);
}

void Joystick::OnEndDrag(const PointerEvent& event) { (void)event; }

void Joystick::Steer(Vec2 point)
{
    RectTransform* area = GetComponent<RectTransform>();
    if (!area)
        return;
    const Rect& r = area->ScreenRect();
    // A range of 0 or less counts as 1, here and in PlaceHandle, so knob and input agree. At 0.5,
    // a 200 pixel wide area reaches full input 50 pixels from its centre.
    float range = handleRange > 0.0f ? handleRange : 1.0f;
    Vec2 half{r.width * 0.5f * range, r.height * 0.5f * range};
    if (!(half.x > 0.0f) || !(half.y > 0.0f))
        return;
    Vec2 offset = point - r.Center();
    Vec2 v{offset.x / half.x, offset.y / half.y};
    float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length > 1.0f)
        v = v * (1.0f / length);
    // Compares the length from before the clamp to 1.
    if (length < deadZone)
        v = {};
    // With axisSnap 0.414, (0.9, 0.3) becomes (0.9, 0), since 0.3 is below 0.373. The length is
    // not stretched back afterwards.
    if (std::fabs(v.x) < axisSnap * std::fabs(v.y))
        v.x = 0.0f;
    else if (std::fabs(v.y) < axisSnap * std::fabs(v.x))
        v.y = 0.0f;
    SetInput(v);
}

void Joystick::Release()
{
    held = false;
    SetInput({});
}

void Joystick::PlaceHandle()
{
    RectTransform* knob = handle.Get();
    RectTransform* area = GetComponent<RectTransform>();
    if (!knob || !area)
        return;
    Vec2 size = area->LocalSize();
    float range = handleRange > 0.0f ? handleRange : 1.0f;
    // Uses the local size, not the screen rectangle Steer measures in, because anchoredPosition is
    // set in the layout's own units.
    knob->anchoredPosition = {input.x * size.x * 0.5f * range, input.y * size.y * 0.5f * range};
}

} // namespace pandal
