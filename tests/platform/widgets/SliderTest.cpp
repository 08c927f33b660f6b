/*
 * Drives a slider from code and by pointer, and checks its value, the responses it runs and the
 * anchors of its fill and handle. The slider's change list calls a recorder, which stores each
 * number as text; joining those texts also clears them, so a comparison covers only the changes
 * since the last one. Setters are used where responses are under test, and plain field writes
 * where a starting state is set up.
 */
#include <functional>
#include <string>
#include <vector>

#include "Recorder.h"
#include "UiFixture.h"
#include "platform/ui/Slider.h"

namespace pandal {
namespace {

struct OneSlider : UiScene {
    OneSlider()
    {
        object = &Element("Slider", {100, 100, 400, 40});
        slider = object->AddComponent<Slider>();
        recorder = scene->CreateObject("Recorder").AddComponent<WidgetRecorder>();
        slider->onValueChanged.entries.push_back(recorder->Entry("Number"));
        Frame();
    }
    SceneObject* object = nullptr;
    Slider* slider = nullptr;
    WidgetRecorder* recorder = nullptr;
};

TEST(SliderTest, ValueKeptInRangeAndResponsesRunOnEachChange)
{
    struct Case {
        const char* name;
        float min, max, value;
        std::function<void(Slider&)> act;
        float expected;
        const char* responses;
    };
    // Empty responses mean that nothing ran. The comparison with the old value comes after
    // clamping: 11 on a slider already at its maximum of 10 becomes 10 and stays silent.
    const std::vector<Case> cases = {
        {"set inside the range", 0, 10, 2, [](Slider& s) { s.SetValue(7.5f); }, 7.5f, "7.5"},
        {"set above the maximum", 0, 10, 2, [](Slider& s) { s.SetValue(12); }, 10, "10"},
        {"set below the minimum", 0, 10, 2, [](Slider& s) { s.SetValue(-3); }, 0, "0"},
        {"set to the value it has", 0, 10, 2, [](Slider& s) { s.SetValue(2); }, 2, ""},
        {"clamped to the value it has", 0, 10, 10, [](Slider& s) { s.SetValue(11); }, 10, ""},
        {"maximum lowered under the value", 0, 10, 8, [](Slider& s) { s.SetMaxValue(5); }, 5, "5"},
        {"minimum raised over the value", 0, 10, 3, [](Slider& s) { s.SetMinValue(4); }, 4, "4"},
        {"range widened around the value", 0, 10, 3, [](Slider& s) { s.SetMaxValue(100); }, 3, ""},
        {"whole numbers round half to even", 0, 10, 2.5f, [](Slider& s) { s.SetWholeNumbers(true); }, 2, "2"},
        {"whole numbers round up", 0, 10, 3.5f, [](Slider& s) { s.SetWholeNumbers(true); }, 4, "4"},
        {"whole numbers on a set value", 0, 10, 0,
         [](Slider& s) {
             s.SetWholeNumbers(true);
             s.SetValue(6.4f);
         },
         6, "6"},
        // The budget panel: minimum 50, maximum the festival budget, whole numbers; value left alone.
        {"budget panel opened with an old position", 0, 1, 0.3f,
         [](Slider& s) {
             // For a moment the minimum, 50, is above the maximum, 1. The value 0.3 is below both
             // and goes to the minimum, 50, which the next two calls leave alone, so a single
             // response is expected.
             s.SetMinValue(50);
             s.SetMaxValue(1000);
             s.SetWholeNumbers(true);
         },
         50, "50"},
        // A maximum under the minimum wins for values above both, as authored.
        {"maximum set under the minimum", 50, 1000, 400, [](Slider& s) { s.SetMaxValue(20); }, 20, "20"},
        {"normalized value", 0, 200, 0, [](Slider& s) { s.SetNormalizedValue(0.25f); }, 50, "50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneSlider t;
        Slider& s = *t.slider;
        // Written straight to the fields, so no response runs and the recorder is still empty when
        // the action starts.
        s.minValue = c.min;
        s.maxValue = c.max;
        s.value = c.value;
        c.act(s);
        EXPECT_EQ(s.value, c.expected);
        EXPECT_EQ(t.recorder->Joined(), c.responses);
    }
}

TEST(SliderTest, PressingAndDraggingMoveTheValueToThePointer)
{
    OneSlider t;
    Slider& s = *t.slider;
    s.maxValue = 100;
    s.wholeNumbers = true;
    SceneObject& fill = t.Element("Fill", {0, 0, 0, 40}, t.object, false);
    s.fillRect = fill.GetComponent<RectTransform>();

    // The slider spans x 100..500, so x 200 is 100 / 400 = 0.25 of the way, or 25 of 100. The move
    // to 204 gives 0.26, hence 26.
    t.Frame({InputEvent::Down(0, {200, 120})});
    EXPECT_EQ(s.value, 25);
    EXPECT_EQ(fill.GetComponent<RectTransform>()->anchorMax.x, 0.25f);
    // Small moves count at once: a slider takes no drag threshold.
    t.Frame({InputEvent::Move(0, {204, 120})});
    EXPECT_EQ(s.value, 26);
    // Past the end, and far off the slider vertically: still dragging it.
    t.Frame({InputEvent::Move(0, {900, 600})});
    EXPECT_EQ(s.value, 100);
    t.Frame({InputEvent::Up(0, {900, 600})});
    EXPECT_EQ(t.recorder->Joined(), "25,26,100");

    s.interactable = false;
    // This point is an eighth of the way along, so a slider that still took input would leave 100.
    t.Tap({150, 120});
    EXPECT_EQ(s.value, 100);
    EXPECT_EQ(t.recorder->Joined(), "");
}

TEST(SliderTest, DirectionDecidesWhereThePointerPutsTheValue)
{
    struct Case {
        SliderDirection direction;
        Vec2 press; // the slider is x 100..700, y 100..500; its area x 200..600, y 200..400 (the handle's parent)
        float value;
        float handleAnchor; // along the slider's axis
    };
    // The press is measured in the handle's parent, not the slider: (300 - 200) / 400 and (250 -
    // 200) / 200 are both 0.25, where the slider's own rectangle would give 0.333 and 0.375.
    // Reversed directions turn the value into 0.75, but the handle's anchor stays at 0.25 because
    // it follows the pointer.
    const std::vector<Case> cases = {
        {SliderDirection::LeftToRight, {300, 250}, 0.25f, 0.25f},
        {SliderDirection::RightToLeft, {300, 250}, 0.75f, 0.25f},
        {SliderDirection::BottomToTop, {300, 250}, 0.25f, 0.25f},
        {SliderDirection::TopToBottom, {300, 250}, 0.75f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.direction));
        OneSlider t;
        Slider& s = *t.slider;
        s.direction = c.direction;
        t.object->GetComponent<RectTransform>()->sizeDelta = {600, 400};
        // Placed relative to the slider's corner at (100, 100), so it starts at (200, 200) on the
        // screen.
        SceneObject& area = t.Element("Handle Slide Area", {100, 100, 400, 200}, t.object, false);
        SceneObject& handle = t.Element("Handle", {0, 0, 20, 20}, &area);
        s.handleRect = handle.GetComponent<RectTransform>();
        t.Frame();
        t.Frame({InputEvent::Down(0, c.press)});
        EXPECT_FLOAT_EQ(s.value, c.value);
        const RectTransform& h = *handle.GetComponent<RectTransform>();
        const bool vertical = c.direction == SliderDirection::BottomToTop || c.direction == SliderDirection::TopToBottom;
        // Both anchors are expected at the same fraction, so the handle moves along the axis
        // without being stretched.
        EXPECT_FLOAT_EQ(vertical ? h.anchorMin.y : h.anchorMin.x, c.handleAnchor);
        EXPECT_FLOAT_EQ(vertical ? h.anchorMax.y : h.anchorMax.x, c.handleAnchor);
        t.Frame({InputEvent::Up(0, c.press)});
    }
}

} // namespace
} // namespace pandal
