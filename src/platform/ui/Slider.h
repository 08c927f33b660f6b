#pragma once
// A slider over a range. The value is always kept in [minValue, maxValue]
// (rounded to a whole number in whole-number mode); changing the range or the
// mode brings it back in. Any change of the value, by dragging, from code or
// by a range change, runs onValueChanged with the new value; setting the value
// it already has runs nothing. Pressing or dragging over the slider's area
// (the handle's parent, or the slider itself) moves the value to the pointer.
//
// A minimum above the maximum is taken as authored: values below the minimum
// become the minimum, then values above the maximum the maximum.
#include "platform/Enum.h"
#include "platform/ResponseList.h"
#include "platform/ui/Selectable.h"

namespace pandal {

class RectTransform;

PANDAL_ENUM(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

class Slider : public Selectable, public PointerDragHandler {
    PANDAL_TYPE(Slider)

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    float value = 0.0f;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;   // stretched from the start to the value
    Ref<RectTransform> handleRect; // placed at the value
    ResponseList onValueChanged;

    void SetValue(float newValue);
    void SetMinValue(float newMin);
    void SetMaxValue(float newMax);
    void SetWholeNumbers(bool whole);
    // 0 at the minimum, 1 at the maximum.
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    void OnCreate() override;
    void OnStart() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    bool UsesDragThreshold() const override { return false; }

private:
    float Clamped(float v) const;
    void Set(float newValue, bool notify);
    void MoveTo(Vec2 screenPoint);
    void UpdateVisuals();
};

} // namespace pandal
