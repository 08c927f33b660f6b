/*
 * Taps buttons and toggles at screen positions and checks which responses run and in what order.
 * Responses come in two kinds: entries stored on the control, which call named operations on a
 * WidgetRecorder, and listeners added from code, which push words into a log. A test arranges its
 * controls, runs a frame so that they are laid out, acts, and compares the recorded words as one
 * comma separated string. Reading the recorder also empties it, so each check covers only what
 * happened since the one before.
 */
#include <functional>
#include <string>
#include <vector>

#include "Recorder.h"
#include "UiFixture.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace pandal {

// The names given here are the ones passed to Entry when a test builds a response, so the two must
// be spelled alike.
PANDAL_REGISTER(WidgetRecorder, Component)
{
    type.Operation("Hit", &WidgetRecorder::Hit)
        .Operation("Flag", &WidgetRecorder::Flag)
        .Operation("Number", &WidgetRecorder::Number);
}

namespace {

// A scene with one button whose stored response writes "hit" to the recorder. The recorder lives
// on an object of its own, so it can still be read after the button is destroyed.
struct OneButton : UiScene {
    OneButton()
    {
        object = &Element("Button", {100, 100, 200, 100});
        button = object->AddComponent<Button>();
        recorder = scene->CreateObject("Recorder").AddComponent<WidgetRecorder>();
        button->onClick.entries.push_back(recorder->Entry("Hit"));
        Frame();
    }
    // The point lies inside the button's rectangle, which spans 100 to 300 across and 100 to 200
    // up.
    void Click() { Tap({150, 150}); }
    // Keeps a copy of the name but a pointer to this scene, so the listener must not outlive it.
    std::function<void()> Say(const std::string& name)
    {
        return [this, name] { log.push_back(name); };
    }
    // Joins the recorder's words first and the log's after them, then clears the log so that the
    // next call starts afresh.
    std::string Heard()
    {
        std::string all = recorder->Joined();
        for (const std::string& l : log)
            all += (all.empty() ? "" : ",") + l;
        log.clear();
        return all;
    }
    SceneObject* object = nullptr;
    Button* button = nullptr;
    WidgetRecorder* recorder = nullptr;
    std::vector<std::string> log;
};

TEST(ButtonTest, ListenersChangedDuringAClick)
{
    struct Case {
        const char* name;
        std::function<void(OneButton&)> arrange;
        const char* firstClick;
        const char* secondClick;
    };
    const std::vector<Case> cases = {
        {"authored responses, then listeners in order",
         [](OneButton& t) {
             t.button->AddListener(t.Say("a"));
             t.button->AddListener(t.Say("b"));
         },
         "hit,a,b", "hit,a,b"},
        {"a listener removing a later one",
         [](OneButton& t) {
             // The first listener needs an id that exists only once the second has been added.
             // Both sides share this box, which is filled before any click; an id captured by
             // value would be the unset one.
             auto b = std::make_shared<Button::ListenerId>();
             t.button->AddListener([&t, b] { t.log.push_back("a"); t.button->RemoveListener(*b); });
             *b = t.button->AddListener(t.Say("b"));
         },
         "hit,a", "hit,a"},
        {"a listener removing itself",
         [](OneButton& t) {
             // The id comes back from the same call that takes the lambda, so it too is handed
             // over through a shared box.
             auto self = std::make_shared<Button::ListenerId>();
             *self = t.button->AddListener([&t, self] { t.log.push_back("once"); t.button->RemoveListener(*self); });
             t.button->AddListener(t.Say("b"));
         },
         "hit,once,b", "hit,b"},
        {"all removed by the first, as a choice button does",
         [](OneButton& t) {
             // The second click still gives "hit": RemoveAllListeners drops listeners added from
             // code and leaves the stored entries in place.
             t.button->AddListener([&t] { t.log.push_back("choose"); t.button->RemoveAllListeners(); });
             t.button->AddListener(t.Say("second choice"));
         },
         "hit,choose", "hit"},
        {"a listener added during a click waits for the next",
         [](OneButton& t) {
             // Adds another "late" on every click. The second click hears only the one from the
             // first, and the one it adds would wait for a third.
             t.button->AddListener([&t] {
                 t.log.push_back("a");
                 t.button->AddListener(t.Say("late"));
             });
         },
         "hit,a", "hit,a,late"},
        {"the button destroyed by a listener",
         [](OneButton& t) {
             // Once this has run, t.button no longer points at a live button. The loop can go on
             // because Click only taps a position and Heard reads the recorder and the log.
             t.button->AddListener([&t] { t.log.push_back("a"); t.scene->DestroyNow(*t.object); });
             t.button->AddListener(t.Say("b"));
         },
         "hit,a", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so that listeners left by one cannot answer in the next.
        OneButton t;
        c.arrange(t);
        t.Click();
        EXPECT_EQ(t.Heard(), c.firstClick);
        t.Click();
        EXPECT_EQ(t.Heard(), c.secondClick);
    }
}

TEST(ButtonTest, RemovingAnUnknownListenerIsRefused)
{
    OneButton t;
    Button::ListenerId id = t.button->AddListener(t.Say("a"));
    EXPECT_TRUE(t.button->RemoveListener(id));
    // An id works once: a second removal returns false, as does an id that was never handed out.
    EXPECT_FALSE(t.button->RemoveListener(id));
    EXPECT_FALSE(t.button->RemoveListener(12345));
}

TEST(ButtonTest, ClickListenersHearOnlyAPlayersClicksOnLiveControls)
{
    OneButton t;
    SceneObject& o = t.Element("Toggle", {400, 100, 100, 100});
    Toggle* toggle = o.AddComponent<Toggle>();
    // The toggle was created after the frame in the constructor, so it needs another before it can
    // be tapped.
    t.Frame();
    std::vector<std::string> heard;
    UiSystem::ClickListenerId id = t.ui->AddClickListener(
        [&](Selectable& control) { heard.push_back(control.Owner().name); });

    t.Click();
    t.Tap({450, 150});
    // Runs the button from code, which must not reach the click listener. The two taps that follow
    // must not either, as both controls are switched off by then.
    t.button->Press();
    t.button->interactable = false;
    toggle->interactable = false;
    t.Click();
    t.Tap({450, 150});
    EXPECT_EQ(heard, (std::vector<std::string>{"Button", "Toggle"})) << "once each";

    // Switched back on, so that the silence after the next click can only come from the removed
    // listener.
    t.button->interactable = true;
    EXPECT_TRUE(t.ui->RemoveClickListener(id));
    EXPECT_FALSE(t.ui->RemoveClickListener(id));
    t.Click();
    EXPECT_EQ(heard.size(), 2u);
}

TEST(ButtonTest, AResponseWhoseTargetIsGoneIsNamedAndTheRestStillRun)
{
    OneButton t;
    WidgetRecorder* gone = t.scene->CreateObject("Gone").AddComponent<WidgetRecorder>();
    ResponseEntry toGone = gone->Entry("Hit");
    // Supplies the name the log prints once the object itself is gone. It has to be set before the
    // insert, which stores a copy.
    toGone.targetText = "Gone:WidgetRecorder";
    // Goes in front of the working entry, so the "hit" checked at the end proves the list carried
    // on past the missing target.
    t.button->onClick.entries.insert(t.button->onClick.entries.begin(), toGone);
    t.scene->DestroyNow(gone->Owner());
    // Cleared after the object is destroyed, so that only lines written by the click are compared.
    Log::Clear();
    t.Click();
    EXPECT_EQ(Log::Lines(), (std::vector<std::string>{"Response list: target 'Gone:WidgetRecorder' is missing"}));
    EXPECT_EQ(t.Heard(), "hit");
}

TEST(ToggleTest, ClicksAndCodeRunTheResponsesOnlyOnAChange)
{
    UiScene s;
    SceneObject& o = s.Element("Toggle", {100, 100, 100, 100});
    // Placed inside the toggle and so covers 110 to 130 on the screen; the last step taps it at
    // (115, 115).
    SceneObject& mark = s.Element("Check", {10, 10, 20, 20}, &o);
    Toggle* toggle = o.AddComponent<Toggle>();
    toggle->graphic = &mark;
    auto* recorder = s.scene->CreateObject("Recorder").AddComponent<WidgetRecorder>();
    toggle->onValueChanged.entries.push_back(recorder->Entry("Flag"));
    s.Frame();
    EXPECT_FALSE(mark.IsActiveSelf()) << "the check mark follows the authored state";

    struct Step {
        const char* name;
        std::function<void()> act;
        bool isOn;
        const char* responses;
    };
    const Vec2 centre{150, 150};
    // Each step starts from the state the one before left behind, including the interactable flag,
    // so they cannot be reordered. An empty string means that no response ran.
    const std::vector<Step> steps = {
        {"tap switches on", [&] { s.Tap(centre); }, true, "true"},
        {"setting the same state from code", [&] { toggle->SetIsOn(true); }, true, ""},
        {"tap switches off", [&] { s.Tap(centre); }, false, "false"},
        {"set from code", [&] { toggle->SetIsOn(true); }, true, "true"},
        {"tap while not interactable", [&] { toggle->interactable = false; s.Tap(centre); }, true, ""},
        {"tap on the check mark", [&] { toggle->interactable = true; s.Tap({115, 115}); }, false, "false"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(toggle->isOn, step.isOn);
        // The mark has to follow the state by whichever route it changed, a tap or a call from
        // code.
        EXPECT_EQ(mark.IsActiveSelf(), step.isOn);
        EXPECT_EQ(recorder->Joined(), step.responses);
    }
}

} // namespace
} // namespace pandal

namespace pandal {
namespace {

// Steps one group from no toggle on, through switching between two, to none on again. Apart from
// that last step, which allows switching off, the group holds on to the toggle that is on, against
// taps and code alike.
TEST(ToggleTest, GroupedTogglesAreExclusive)
{
    UiScene s;
    ToggleGroup* group = s.scene->CreateObject("Group").AddComponent<ToggleGroup>();
    auto* recorder = s.scene->CreateObject("Recorder").AddComponent<WidgetRecorder>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        // Left edges at 100, 300 and 500 with a width of 100, so the taps at x 150 and 350 land on
        // the first and second.
        SceneObject& o = s.Element("Picture " + std::to_string(i), {100.0f + 200.0f * static_cast<float>(i), 100, 100, 100});
        Toggle* t = o.AddComponent<Toggle>();
        t->group = group;
        t->onValueChanged.entries.push_back(recorder->Entry("Flag"));
        toggles.push_back(t);
    }
    s.Frame();
    // One digit per toggle from left to right, so "010" means that only the second is on.
    auto states = [&] {
        std::string out;
        for (Toggle* t : toggles)
            out += t->isOn ? "1" : "0";
        return out;
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        const char* states;
        const char* responses;
    };
    const std::vector<Step> steps = {
        {"first on", [&] { s.Tap({150, 150}); }, "100", "true"},
        {"second on switches the first off first", [&] { s.Tap({350, 150}); }, "010", "false,true"},
        {"a click on the one that is on keeps it on", [&] { s.Tap({350, 150}); }, "010", ""},
        {"code cannot switch the last one off", [&] { toggles[1]->SetIsOn(false); }, "010", ""},
        {"unless switching off is allowed",
         [&] {
             // Allowed only in this last step, since the two before it rely on the group refusing
             // to go empty.
             group->allowSwitchOff = true;
             s.Tap({350, 150});
         },
         "000", "false"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(states(), step.states);
        // The order counts: "false,true" means the toggle going off reports before the one coming
        // on, so a handler for the new one already finds the old one off.
        EXPECT_EQ(recorder->Joined(), step.responses);
    }
}

} // namespace
} // namespace pandal
