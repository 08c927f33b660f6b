/*
 * Keeps a number within a range and shows it through the anchors of a fill and a handle. A press
 * or drag becomes a fraction of the track in MoveTo, then passes through SetNormalizedValue and
 * SetValue to Set, which clamps, stores, draws and announces it, in that order. Changes to the
 * range or to whole numbers go through Set too, so a value they move is also announced.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace pandal {

PANDAL_REGISTER(Slider, Selectable)
{
    type.Field("minValue", &Slider::minValue).Range(-1e9, 1e9)
        .Field("maxValue", &Slider::maxValue).Range(-1e9, 1e9)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value).Range(-1e9, 1e9)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Operation("SetValue", &Slider::SetValue)
        .Operation("SetMinValue", &Slider::SetMinValue)
        .Operation("SetMaxValue", &Slider::SetMaxValue)
        .Operation("SetWholeNumbers", &Slider::SetWholeNumbers)
        .Operation("SetNormalizedValue", &Slider::SetNormalizedValue);
}

float Slider::Clamped(float v) const
{
    // NaN fails both comparisons below and would pass through, so it becomes the minimum.
    if (std::isnan(v))
        v = minValue;
    if (v < minValue)
        v = minValue;
    else if (v > maxValue)
        v = maxValue;
    // Halves go to the even neighbour, as the platform's rounding does.
    return wholeNumbers ? std::nearbyint(v) : v;
}

void Slider::Set(float newValue, bool notify)
{
    float next = Clamped(newValue);
    // Compared after clamping and rounding, so a drag within one step stays silent: with whole
    // numbers, 2.6 and 3.2 are both 3.
    if (next == value)
        return;
    // Stored and drawn before the listeners run, so one that reads the slider or sets it again
    // starts from the new value.
    value = next;
    UpdateVisuals();
    if (notify)
        onValueChanged.Run(Argument::FromNumber(value));
}

void Slider::SetValue(float newValue) { Set(newValue, true); }

void Slider::SetMinValue(float newMin)
{
    if (newMin == minValue)
        return;
    minValue = newMin;
    Set(value, true);
    // Needed even when Set found the value unchanged, because its place has moved: 5 in 0 to 10
    // sits at 0.5, but at 0.75 once the minimum is -10.
    UpdateVisuals();
}

void Slider::SetMaxValue(float newMax)
{
    if (newMax == maxValue)
        return;
    maxValue = newMax;
    Set(value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole)
{
    if (whole == wholeNumbers)
        return;
    wholeNumbers = whole;
    Set(value, true);
    UpdateVisuals();
}

float Slider::NormalizedValue() const
{
    // An empty range would divide by zero; it reads as the low end.
    if (maxValue == minValue)
        return 0.0f;
    float n = (value - minValue) / (maxValue - minValue);
    return n < 0.0f ? 0.0f : (n > 1.0f ? 1.0f : n);
}

void Slider::SetNormalizedValue(float normalized)
{
    // Dropping NaN leaves the value alone; passed on, Clamped would turn it into the minimum.
    if (std::isnan(normalized))
        return;
    float n = normalized < 0.0f ? 0.0f : (normalized > 1.0f ? 1.0f : normalized);
    SetValue(minValue + (maxValue - minValue) * n);
}

void Slider::OnCreate()
{
    Selectable::OnCreate();
    // An authored value outside the range is brought in quietly, before anyone listens.
    value = Clamped(value);
    UpdateVisuals();
}

// Dragging needs an area: the handle's parent or its own rectangle.
void Slider::OnStart()
{
    if (!GetComponent<RectTransform>())
        LogFieldFault("RectTransform", "is not on its object");
}

void Slider::OnPointerDown(const PointerEvent& event)
{
    // Counts the press even when the slider cannot be used, so the matching up balances it.
    Selectable::OnPointerDown(event);
    if (IsInteractable())
        MoveTo(event.position);
}

void Slider::OnBeginDrag(const PointerEvent& event) { (void)event; }

void Slider::OnDrag(const PointerEvent& event)
{
    if (IsInteractable())
        MoveTo(event.position);
}

void Slider::OnEndDrag(const PointerEvent& event) { (void)event; }

void Slider::MoveTo(Vec2 point)
{
    RectTransform* area = nullptr;
    // The handle's anchors are fractions of its parent, so the pointer is measured in that same
    // rectangle.
    if (RectTransform* handle = handleRect.Get())
        if (SceneObject* parent = handle->Owner().Parent())
            area = parent->GetComponent<RectTransform>();
    if (!area)
        area = GetComponent<RectTransform>();
    if (!area)
        return;
    const Rect& r = area->ScreenRect();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    float span = vertical ? r.height : r.width;
    // Written this way round to refuse NaN along with zero and negative spans.
    if (!(span > 0.0f))
        return;
    // On a track from x 100 to 300 a point at 150 gives 0.25, or 0.75 from right to left. Points
    // past the ends are clamped in SetNormalizedValue.
    float n = vertical ? (point.y - r.y) / span : (point.x - r.x) / span;
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom)
        n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::UpdateVisuals()
{
    const float n = NormalizedValue();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    auto setAxis = [vertical](Vec2& v, float x) { (vertical ? v.y : v.x) = x; };
    // Anchors on the other axis stay as they are. At 0.25 the fill spans 0 to 0.25, or 0.75 to 1
    // when reversed, and the handle sits at 0.25 or 0.75.
    if (RectTransform* fill = fillRect.Get()) {
        setAxis(fill->anchorMin, reversed ? 1.0f - n : 0.0f);
        setAxis(fill->anchorMax, reversed ? 1.0f : n);
    }
    if (RectTransform* handle = handleRect.Get()) {
        float at = reversed ? 1.0f - n : n;
        setAxis(handle->anchorMin, at);
        setAxis(handle->anchorMax, at);
    }
}

} // namespace pandal
