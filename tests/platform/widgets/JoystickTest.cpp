#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/PanelGroup.h"

namespace pandal {
namespace {

// A finger pressed at a screen point, and the vector the stick then reads.
struct Case {
    const char* name;
    Vec2 at;
    Vec2 expected;
};

TEST(JoystickTest, DragInsideGivesVectorUpToOneAndZeroWhenReleased)
{
    UiScene s;
    // Centre (300, 300), half size 100.
    SceneObject& area = s.Element("Joystick", {200, 200, 200, 200});
    Joystick* stick = area.AddComponent<Joystick>();
    SceneObject& knob = s.Element("Knob", {0, 0, 50, 50}, &area);
    RectTransform* knobRect = knob.GetComponent<RectTransform>();
    knobRect->anchorMin = knobRect->anchorMax = knobRect->pivot = {0.5f, 0.5f};
    knobRect->anchoredPosition = {0, 0};
    knob.GetComponent<Image>()->raycastTarget = false;
    stick->handle = knobRect;
    s.Frame();

    const std::vector<Case> cases = {
        {"centre", {300, 300}, {0, 0}},
        {"half right", {350, 300}, {0.5f, 0}},
        {"left edge", {201, 300}, {-0.99f, 0}},
        {"up and left", {250, 350}, {-0.5f, 0.5f}},
        {"corner: length kept at 1", {399, 399}, {0.70710677f, 0.70710677f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.Frame({InputEvent::Down(0, c.at)});
        EXPECT_NEAR(stick->Horizontal(), c.expected.x, 1e-5f);
        EXPECT_NEAR(stick->Vertical(), c.expected.y, 1e-5f);
        // The knob travels with the vector, a full half size at length 1.
        EXPECT_NEAR(knobRect->anchoredPosition.x, c.expected.x * 100.0f, 1e-3f);
        EXPECT_NEAR(knobRect->anchoredPosition.y, c.expected.y * 100.0f, 1e-3f);
        s.Frame({InputEvent::Up(0, c.at)});
        EXPECT_EQ(stick->Direction(), (Vec2{0, 0}));
        EXPECT_EQ(knobRect->anchoredPosition, (Vec2{0, 0}));
    }

    // Dragged out of the area it keeps steering, at most length 1.
    s.Frame({InputEvent::Down(0, {300, 300})});
    s.Frame({InputEvent::Move(0, {302, 300})});
    EXPECT_NEAR(stick->Horizontal(), 0.02f, 1e-5f) << "no drag threshold";
    s.Frame({InputEvent::Move(0, {300, 900})});
    EXPECT_EQ(stick->Direction(), (Vec2{0, 1}));
    // The game overwrites the vector; it holds until the finger moves.
    stick->SetInput({0, 0.577f});
    s.Frame();
    EXPECT_EQ(stick->Direction(), (Vec2{0, 0.577f}));
    // A second finger is ignored while the first steers.
    s.Frame({InputEvent::Down(1, {200, 300}), InputEvent::Up(1, {200, 300})});
    s.Frame();
    EXPECT_EQ(stick->Direction(), (Vec2{0, 0.577f}));
    s.Frame({InputEvent::Up(0, {300, 900})});
    EXPECT_EQ(stick->Direction(), (Vec2{0, 0}));

    // Given back to the player only when its panel blocks again.
    PanelGroup* group = area.AddComponent<PanelGroup>();
    group->alpha = 0.0f;
    group->blocksRaycasts = false;
    s.Frame({InputEvent::Down(0, {350, 300})});
    EXPECT_EQ(stick->Direction(), (Vec2{0, 0}));
    s.Frame({InputEvent::Up(0, {350, 300})});
}

TEST(JoystickTest, AxisSnapSteersADragNearAnAxisAlongIt)
{
    UiScene s;
    // Centre (300, 300), half size 100.
    SceneObject& area = s.Element("Joystick", {200, 200, 200, 200});
    Joystick* stick = area.AddComponent<Joystick>();
    stick->axisSnap = 0.414f;
    s.Frame();

    const std::vector<Case> cases = {
        {"right, a little up", {360, 310}, {0.6f, 0}},
        {"down, a little left", {295, 230}, {0, -0.7f}},
        {"short drag left, a little down", {290, 299}, {-0.1f, 0}},
        {"diagonal kept", {350, 340}, {0.5f, 0.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.Frame({InputEvent::Down(0, c.at)});
        EXPECT_NEAR(stick->Horizontal(), c.expected.x, 1e-5f);
        EXPECT_NEAR(stick->Vertical(), c.expected.y, 1e-5f);
        s.Frame({InputEvent::Up(0, c.at)});
    }
}

} // namespace
} // namespace pandal
