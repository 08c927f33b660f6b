/*
 * Checks which control gets a pointer event when UI elements overlap, and how a button's tint
 * follows its state. A scene with two overlapping buttons logs clicks by name; tests queue pointer
 * events, step frames, then read the log, which empties as it is read. Cases that rearrange the
 * scene build a fresh one, while the press-and-release cases share the fixture's and rely on that
 * emptying. The hidden-panel cases add a component that opens or closes a panel from inside a
 * frame, since a change made there reaches the buttons at a different moment than one made between
 * frames.
 */
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"

namespace pandal {

// Opens or closes a panel from its own frame, after the controls' frames.
class PanelSwitch : public Component {
    PANDAL_TYPE(PanelSwitch)

    Ref<PanelGroup> group;
    int open = -1; // -1 leaves it, 0 closes, 1 opens
    void OnFrame() override
    {
        // A request made while no group is set stays pending, because open is cleared only after
        // it has been applied.
        if (open < 0 || !group)
            return;
        group->alpha = open ? 1.0f : 0.0f;
        group->interactable = group->blocksRaycasts = open == 1;
        // Cleared so that a request acts once; otherwise the next frame would overwrite whatever a
        // test wrote to the group directly.
        open = -1;
    }
};

PANDAL_REGISTER(PanelSwitch, Component) {}

namespace {

// Back and Front overlap on x 150..300; Front sits in a full-screen panel drawn after Back.
class TwoButtons : public UiScene {
public:
    TwoButtons()
    {
        back = &Element("Back", {100, 100, 200, 100});
        // No image here, so the panel itself catches no pointer input. Its corner is at (0, 0),
        // which makes Front's position inside it equal to its screen position.
        panel = &Element("Panel", {0, 0, 1920, 1080}, nullptr, false);
        front = &Element("Front", {150, 100, 200, 100}, panel);
        for (SceneObject* o : {back, front}) {
            Button* b = o->AddComponent<Button>();
            std::string name = o->name;
            // The name is copied because the loop's string is gone by the time of a click. The
            // captured this ties the listener to this object, so a TwoButtons must stay where it
            // was built.
            b->AddListener([this, name] { clicks.push_back(name); });
        }
    }
    std::string Clicked()
    {
        std::string all;
        for (const std::string& c : clicks)
            all += (all.empty() ? "" : ",") + c;
        clicks.clear();
        return all;
    }
    SceneObject* back = nullptr;
    SceneObject* panel = nullptr;
    SceneObject* front = nullptr;
    std::vector<std::string> clicks;
    // Inside both buttons: Back spans x 100..300, Front x 150..350, and both span y 100..200.
    const Vec2 overlap{200, 150};
};

class RoutingTest : public ::testing::Test, public TwoButtons {};

TEST_F(RoutingTest, ClickGoesToTopmostElementThatTakesPointerInput)
{
    struct Case {
        const char* name;
        std::function<void(TwoButtons&)> arrange;
        // Empty means that neither button heard the tap: something on top took it without passing
        // it down to Back.
        const char* clicked;
    };
    const std::vector<Case> cases = {
        {"topmost wins", [](TwoButtons&) {}, "Front"},
        {"a child image passes the click to its button",
         [](TwoButtons& t) { t.Element("Icon", {10, 10, 50, 50}, t.front); }, "Front"},
        {"image that takes no pointer input lets it through",
         [](TwoButtons& t) { t.front->GetComponent<Image>()->raycastTarget = false; }, "Back"},
        {"hidden button", [](TwoButtons& t) { t.front->Hide(); }, "Back"},
        {"panel group that does not block",
         [](TwoButtons& t) { t.panel->AddComponent<PanelGroup>()->blocksRaycasts = false; }, "Back"},
        {"nested groups: the outer one not blocking wins",
         [](TwoButtons& t) {
             t.panel->AddComponent<PanelGroup>()->blocksRaycasts = false;
             // The inner group asks to block, yet the tap still reaches Back, so a blocking child
             // can't win back input that an outer group gives up.
             t.front->AddComponent<PanelGroup>()->blocksRaycasts = true;
         },
         "Back"},
        {"non-interactable panel still covers",
         [](TwoButtons& t) { t.panel->AddComponent<PanelGroup>()->interactable = false; }, ""},
        {"non-interactable button still covers",
         [](TwoButtons& t) { t.front->GetComponent<Button>()->interactable = false; }, ""},
        {"plain image on top covers both", [](TwoButtons& t) { t.Element("Cover", {0, 0, 400, 400}); }, ""},
        {"a label takes pointer input like an image",
         [](TwoButtons& t) { t.Element("Caption", {0, 0, 400, 400}, nullptr, false).AddComponent<Text>(); }, ""},
        {"a caption passes the click to its button",
         [](TwoButtons& t) { t.Element("Caption", {0, 0, 200, 100}, t.front, false).AddComponent<Text>(); }, "Front"},
        {"masked away outside its clip",
         [](TwoButtons& t) {
             // The clip covers x 250..750 and its child lands on x 150..350. The tap at x 200 is
             // therefore inside the child but left of the clip, and falls to Front.
             SceneObject& clip = t.Element("Clip", {250, 0, 500, 500}, t.panel, false);
             clip.AddComponent<RectMask>();
             SceneObject& moved = t.Element("Clipped", {-100, 100, 200, 100}, &clip);
             moved.AddComponent<Button>()->AddListener([&t] { t.clicks.push_back("Clipped"); });
         },
         "Front"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew per case, since the arrangements are never undone; the fixture's own scene
        // goes unused in this test.
        TwoButtons t;
        c.arrange(t);
        t.Frame();
        t.Tap(t.overlap);
        EXPECT_EQ(t.Clicked(), c.clicked);
    }
}

TEST_F(RoutingTest, ClickNeedsReleaseOverThePressedButton)
{
    struct Case {
        const char* name;
        std::vector<Vec2> path; // down at the first point, moved through the rest, up at the last
        const char* clicked;
    };
    // Back begins at x 100 and Front at x 150, so x 120 touches Back alone. The point (1000, 1000)
    // lies within the panel, which has no image to hit.
    const Vec2 onlyBack{120, 150}, nowhere{1000, 1000};
    const std::vector<Case> cases = {
        {"press and release on it", {overlap, overlap}, "Front"},
        {"moved off before release", {overlap, nowhere}, ""},
        {"moved off and back", {overlap, nowhere, overlap}, "Front"},
        {"pressed elsewhere, released on it", {nowhere, overlap}, ""},
        {"released on another button", {overlap, onlyBack}, ""},
    };
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame({InputEvent::Down(0, c.path.front())});
        // The path {overlap, nowhere, overlap} becomes a press at (200, 150), moves to (1000,
        // 1000) and back, and a release at (200, 150), one event a frame.
        for (size_t i = 1; i < c.path.size(); ++i)
            Frame({InputEvent::Move(0, c.path[i])});
        Frame({InputEvent::Up(0, c.path.back())});
        // An extra frame without events, so a click delivered late would be counted in this case
        // and not in the next.
        Frame();
        EXPECT_EQ(Clicked(), c.clicked);
    }
}

TEST_F(RoutingTest, PointerOverUiPerFinger)
{
    panel->AddComponent<PanelGroup>();
    Frame({InputEvent::Down(3, overlap), InputEvent::Down(4, {1000, 1000})});
    EXPECT_TRUE(router->IsPointerOverUI(3));
    EXPECT_FALSE(router->IsPointerOverUI(4));
    EXPECT_FALSE(router->IsPointerOverUI(kMousePointerId)) << "the mouse was never seen";

    // A panel hidden the way the game hides panels stops counting as UI.
    panel->GetComponent<PanelGroup>()->alpha = 0.0f;
    panel->GetComponent<PanelGroup>()->blocksRaycasts = false;
    // Back lies under finger 3 as well, so it would still count as UI once the panel lets input
    // through.
    back->Hide();
    // No move is queued: the answer has to change for a finger that is resting still.
    Frame();
    EXPECT_FALSE(router->IsPointerOverUI(3));

    Frame({InputEvent::Up(3, overlap), InputEvent::Up(4, {1000, 1000})});
    Frame();
    EXPECT_FALSE(router->IsPointerOverUI(3)) << "a lifted finger is over nothing";
}

TEST_F(RoutingTest, ButtonTintFollowsItsState)
{
    Button* b = front->GetComponent<Button>();
    Image* image = front->GetComponent<Image>();
    image->color = {0.5f, 1.0f, 1.0f, 1.0f};
    b->pressedColor = {0.5f, 0.5f, 0.5f, 1.0f};
    b->disabledColor = {1.0f, 1.0f, 1.0f, 0.25f};
    Frame();
    EXPECT_EQ(b->CurrentState(), SelectionState::Normal);
    Frame({InputEvent::Move(kMousePointerId, overlap)});
    EXPECT_EQ(b->CurrentState(), SelectionState::Highlighted);
    Frame({InputEvent::Down(kMousePointerId, overlap)});
    EXPECT_EQ(b->CurrentState(), SelectionState::Pressed);
    EXPECT_EQ(image->color, (Color{0.25f, 0.5f, 0.5f, 1.0f})) << "the tint multiplies the image's own colour";
    Frame({InputEvent::Up(kMousePointerId, overlap)});
    EXPECT_EQ(Clicked(), "Front");
    // Recoloured by the game while tinted: the new colour is the base from now on.
    image->color = {0.0f, 1.0f, 0.0f, 1.0f};
    panel->AddComponent<PanelGroup>()->interactable = false;
    Frame();
    EXPECT_EQ(b->CurrentState(), SelectionState::Disabled);
    // New base (0, 1, 0, 1) times the disabled tint (1, 1, 1, 0.25). Red would be 0.5 if the old
    // base had been kept. The button's own switch is untouched; the panel's group alone disables
    // it.
    EXPECT_EQ(image->color, (Color{0.0f, 1.0f, 0.0f, 0.25f}));
}

// A control in a hidden panel shows its state's tint in the very frame the panel
// opens, whether the game opens it between frames or from a later frame's work.
TEST(HiddenPanelTintTest, ControlShowsItsTintTheFrameItsPanelOpens)
{
    struct Case {
        const char* name;
        bool held;         // pressed while shown, held through the hidden frames
        bool switchedOff;  // its own switch turned off while hidden
        bool byLaterScript;
        Color expected;    // base (0.5, 1, 1, 1) times the state's tint
    };
    const Color normal{0.5f, 1.0f, 1.0f, 1.0f}, pressed{0.25f, 0.5f, 0.5f, 1.0f}, disabled{0.5f, 1.0f, 1.0f, 0.25f};
    const std::vector<Case> cases = {
        {"plain, opened between frames", false, false, false, normal},
        {"plain, opened by a later script", false, false, true, normal},
        {"held, opened between frames", true, false, false, pressed},
        {"held, opened by a later script", true, false, true, pressed},
        {"switched off, opened between frames", false, true, false, disabled},
        {"switched off, opened by a later script", false, true, true, disabled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoButtons t;
        Button* b = t.front->GetComponent<Button>();
        Image* image = t.front->GetComponent<Image>();
        image->color = {0.5f, 1.0f, 1.0f, 1.0f};
        b->pressedColor = {0.5f, 0.5f, 0.5f, 1.0f};
        b->disabledColor = {1.0f, 1.0f, 1.0f, 0.25f};
        PanelGroup* group = t.panel->AddComponent<PanelGroup>();
        // Created once the buttons exist; the later-script cases depend on its OnFrame coming
        // after theirs.
        PanelSwitch* opener = t.scene->CreateObject("Opener").AddComponent<PanelSwitch>();
        opener->group = Ref<PanelGroup>(group);
        t.Frame();
        // No release is ever queued, so the press is still on when the panel reopens and the
        // pressed tint is expected.
        if (c.held)
            t.Frame({InputEvent::Down(kMousePointerId, t.overlap)});
        opener->open = 0;
        // The first frame closes the panel after the buttons have had their turn; the later ones
        // let them run with it already closed.
        for (int i = 0; i < 4; ++i)
            t.Frame();
        // An assert, because the final check proves nothing unless the tint really changed while
        // hidden.
        ASSERT_EQ(image->color, (Color{0.5f, 1.0f, 1.0f, 0.25f})) << "tinted as disabled when it hid";
        if (c.switchedOff)
            b->SetInteractable(false);
        t.Frame();
        // With open set, the group changes in the middle of the next frame, after the button's own
        // turn. In the other branch the button finds the group already open when its turn comes.
        if (c.byLaterScript) {
            opener->open = 1;
        } else {
            group->alpha = 1.0f;
            group->interactable = group->blocksRaycasts = true;
        }
        // Exactly one frame, since a second would let a tint that arrives a frame late pass.
        t.Frame();
        EXPECT_EQ(image->color, c.expected);
    }
}

} // namespace
} // namespace pandal

namespace pandal {
namespace {

TEST(RoutingSafetyTest, ClickThatReplacesTheSceneMidFrame)
{
    // Two fingers lift in one frame; the first one's click throws the whole scene away.
    TwoButtons t;
    // Added after the listener that logs the name. The log belongs to t and not to the scene, so
    // it outlives the replacement, whereas back, panel and front must not be used afterwards.
    t.front->GetComponent<Button>()->AddListener([&t] { t.engine.NewEmptyScene("next"); });
    t.Frame();
    // Finger 1 presses at x 120, on Back alone, so its release would log "Back" if that button
    // still got its click.
    t.Frame({InputEvent::Down(0, t.overlap), InputEvent::Down(1, {120, 150})});
    t.Frame({InputEvent::Up(0, t.overlap), InputEvent::Up(1, {120, 150})});
    t.Frame();
    EXPECT_EQ(t.engine.CurrentScene()->Name(), "next");
    EXPECT_EQ(t.Clicked(), "Front") << "the second finger's button went with the scene";
}

} // namespace
} // namespace pandal
