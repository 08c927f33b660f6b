/*
 * Checks when callbacks given to a component's After and AtEndOfFrame run, and when they are
 * dropped instead. Each test queues lambdas that add a name to a list or set a flag, steps the
 * engine in frames of 0.1 s, then compares what has run so far. The lambdas capture by reference,
 * so what they write to has to stay alive while the engine is stepped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace pandal::test {

class Waiter : public Component {
    PANDAL_TYPE(Waiter)
};
PANDAL_REGISTER(Waiter, Component) {}

namespace {

struct ContinuationTest : ::testing::Test {
    // Members are built from top to bottom: scene needs engine, object needs scene and waiter
    // needs object, so this order has to stay.
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    SceneObject& object = scene.CreateObject("A");
    Waiter& waiter = *object.AddComponent<Waiter>();
    std::vector<std::string> ran;
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.Step(0.1f);
    }
};

TEST_F(ContinuationTest, RunsAfterItsTimeInScaledGameTime)
{
    Frames(1);
    // Due in the third frame from here: two frames bring 0.2 s, short of 0.25, and the third
    // brings 0.3.
    waiter.After(0.25f, [&] { ran.push_back("timed"); });
    Frames(2);
    EXPECT_TRUE(ran.empty());
    Frames(1);
    EXPECT_EQ(ran, std::vector<std::string>{"timed"});

    Time::SetTimeScale(0.5f);
    waiter.After(0.1f, [&] { ran.push_back("slow"); });
    Frames(1);
    EXPECT_EQ(ran.size(), 1u) << "0.05 s of game time has passed, not 0.1";
    Frames(1);
    EXPECT_EQ(ran.back(), "slow");
    // The scale is set through a static call, not on this test's engine, so it is put back for the
    // tests that follow.
    Time::SetTimeScale(1.0f);
}

TEST_F(ContinuationTest, WaitingOnesKeepTheirWorkWhileOthersAroundThemRun)
{
    // The first waits in its place over frames where others ahead of and behind it run.
    Frames(1);
    waiter.After(0.35f, [&] { ran.push_back("late"); });
    waiter.After(0.05f, [&] { ran.push_back("soon"); });
    waiter.After(0.55f, [&] { ran.push_back("last"); });
    waiter.After(0.15f, [&] { ran.push_back("next"); });
    // Seven frames make 0.7 s, past the longest delay. The due frames are 1 for soon, 2 for next,
    // 4 for late and 6 for last, whatever the order of the calls above.
    Frames(7);
    EXPECT_EQ(ran, (std::vector<std::string>{"soon", "next", "late", "last"}));
}

TEST_F(ContinuationTest, EndOfFrameRunsInTheSameFrameAfterTheFrameCalls)
{
    Frames(1);
    waiter.AtEndOfFrame([&] { ran.push_back("end"); });
    EXPECT_TRUE(ran.empty());
    Frames(1);
    EXPECT_EQ(ran, std::vector<std::string>{"end"});
}

TEST_F(ContinuationTest, NeverOutlivesItsComponent)
{
    // A destroy asked for during a frame lands at its end, after that frame's
    // end-of-frame continuations; the timed one is due a frame later.
    struct Case { const char* name; bool endOfFrameMayRun; void (*stop)(Scene&, SceneObject&, Waiter&); };
    const Case cases[] = {
        {"hidden", false, [](Scene&, SceneObject& o, Waiter&) { o.Hide(); }},
        {"destroyed", true, [](Scene& s, SceneObject& o, Waiter&) { s.Destroy(o); }},
        {"destroyed now", false, [](Scene& s, SceneObject& o, Waiter&) { s.DestroyNow(o); }},
        {"component destroyed now", false, [](Scene& s, SceneObject&, Waiter& w) { s.DestroyNow(w); }},
        {"stopped", false, [](Scene&, SceneObject&, Waiter& w) { w.StopContinuations(); }},
    };
    for (const Case& c : cases) {
        Engine local;
        Scene& s = local.NewEmptyScene();
        SceneObject& o = s.CreateObject("A");
        Waiter& w = *o.AddComponent<Waiter>();
        bool timedRan = false, endRan = false;
        local.Step(0.1f);
        // One step gives 0.1 s, short of 0.15, so this is still waiting when a deferred destroy
        // lands at the end of that step.
        w.After(0.15f, [&] { timedRan = true; });
        w.AtEndOfFrame([&] { endRan = true; });
        c.stop(s, o, w);
        for (int i = 0; i < 3; ++i)
            local.Step(0.1f);
        EXPECT_FALSE(timedRan) << c.name;
        // Where the end-of-frame call may run, its flag is left unchecked: running is allowed, not
        // demanded.
        if (!c.endOfFrameMayRun) {
            EXPECT_FALSE(endRan) << c.name;
        }
    }
}

TEST_F(ContinuationTest, HiddenThenShownDoesNotResumeOldContinuations)
{
    Frames(1);
    waiter.After(0.1f, [&] { ran.push_back("old"); });
    object.Hide();
    object.Show();
    waiter.After(0.1f, [&] { ran.push_back("new"); });
    // Both delays have passed by now, so a Hide that only paused the first would leave "old" in
    // the list as well.
    Frames(2);
    EXPECT_EQ(ran, std::vector<std::string>{"new"});
}

} // namespace
} // namespace pandal::test
