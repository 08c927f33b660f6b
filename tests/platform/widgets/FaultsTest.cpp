/*
 * Builds a set of incomplete controls, each in a fresh scene, and checks that a drag and a wheel
 * turn over it leave exactly the one expected log line. The UiScene constructor clears the log, so
 * a row counts only its own lines. A row pairs a setup function with the whole message, including
 * the object's path down from the canvas.
 */
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"

namespace pandal {
namespace {

// A control missing what it needs says so once, names itself, and then ignores the pointer.
TEST(WidgetFaultsTest, MissingPartsLogOneLineAndDoNothing)
{
    struct Case {
        const char* name;
        std::function<void(UiScene&)> arrange;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"scroll view without content",
         [](UiScene& s) { s.Element("View", {100, 100, 300, 300}).AddComponent<ScrollRect>(); },
         "ScrollRect on Canvas/View: content is not set"},
        {"scroll view scrolling itself",
         [](UiScene& s) {
             SceneObject& view = s.Element("View", {100, 100, 300, 300});
             view.AddComponent<ScrollRect>()->content = view.GetComponent<RectTransform>();
         },
         "ScrollRect on Canvas/View: content is its own viewport"},
        {"joystick without a rectangle",
         [](UiScene& s) {
             SceneObject& area = s.Element("Area", {100, 100, 300, 300});
             // CreateObject alone adds no RectTransform, unlike Element, so the stick has none
             // while the area around it still lies under the pointer.
             s.scene->CreateObject("Stick", &area).AddComponent<Joystick>();
         },
         "Joystick on Canvas/Area/Stick: RectTransform is not on its object"},
        {"slider without a rectangle",
         [](UiScene& s) {
             SceneObject& area = s.Element("Area", {100, 100, 300, 300});
             s.scene->CreateObject("Volume", &area).AddComponent<Slider>();
         },
         "Slider on Canvas/Area/Volume: RectTransform is not on its object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiScene s;
        c.arrange(s);
        s.Frame();
        s.Drag({200, 200}, {250, 300});
        s.Frame({InputEvent::Move(kMousePointerId, {200, 200}), InputEvent::Wheel(1.0f)});
        // An assert rather than an expect, because reading the first line below would be invalid
        // on an empty log; a wrong count ends the test here and later rows do not run.
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_EQ(Log::Lines()[0], c.line);
    }
}

} // namespace
} // namespace pandal
