/*
 * Checks the order in which the engine calls components through creation, hiding, disabling and
 * destruction, and how scene lookups follow the tree. Probe components append entries such as
 * "a:create" to a shared Journal, and most tests clear it, step the engine and compare the whole
 * list, so an extra call fails as surely as a missing one. Other tests destroy objects from inside
 * those calls and use Ref handles to see what is left.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace pandal::test {

PANDAL_REGISTER(Probe, Component) { type.Field("label", &Probe::label); }

namespace {

using Calls = std::vector<std::string>;

struct LifecycleTest : ::testing::Test {
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    // The journal is reached through a free function and outlives the fixture, so entries from an
    // earlier test must be dropped first.
    void SetUp() override { Journal().clear(); }
    // The label is set before the component is attached, because attaching to a visible object
    // already runs create and enable, and those entries need the label. The object takes
    // ownership; the returned reference is valid until the probe is destroyed.
    Probe& AddProbe(SceneObject& object, const std::string& label)
    {
        auto probe = std::make_unique<Probe>();
        probe->label = label;
        return *static_cast<Probe*>(object.AddComponent(std::move(probe)));
    }
    // A frame as long as the fixed step gives exactly one fixed call per frame at normal time
    // scale, which the expected lists rely on.
    void Frame() { engine.Step(Time::FixedDeltaTime()); }
};

// Create and enable come when the probe is attached, start waits for the first frame. The second
// frame adds just fixed and frame.
TEST_F(LifecycleTest, FirstFrameRunsCreateEnableStartThenFixedStepBeforeFrame)
{
    SceneObject& object = scene.CreateObject("A");
    Journal().clear();
    AddProbe(object, "a");
    Frame();
    Frame();
    EXPECT_EQ(Journal(), (Calls{"a:create", "a:enable", "a:start", "a:fixed", "a:frame", "a:fixed", "a:frame"}));
}

TEST_F(LifecycleTest, HiddenObjectIsCreatedOnlyWhenFirstShown)
{
    SceneObject& object = scene.CreateObject("A");
    // Hidden before the probe is attached, so even create is held back until Show.
    object.Hide();
    AddProbe(object, "a");
    Frame();
    EXPECT_TRUE(Journal().empty());
    object.Show();
    Frame();
    EXPECT_EQ(Journal(), (Calls{"a:create", "a:enable", "a:start", "a:fixed", "a:frame"}));
}

TEST_F(LifecycleTest, HidingAParentStopsItsChildrenAndShowingResumesThem)
{
    SceneObject& parent = scene.CreateObject("Parent");
    SceneObject& child = scene.CreateObject("Child", &parent);
    AddProbe(child, "c");
    Frame();
    Journal().clear();
    // Hiding the parent alone must reach the child: it gets one disable, and the frame that
    // follows adds nothing.
    parent.Hide();
    Frame();
    EXPECT_EQ(Journal(), (Calls{"c:disable"}));
    EXPECT_FALSE(child.IsActiveInHierarchy());
    Journal().clear();
    parent.Show();
    Frame();
    // Created and started once only.
    EXPECT_EQ(Journal(), (Calls{"c:enable", "c:fixed", "c:frame"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoCallsButIsCreated)
{
    SceneObject& object = scene.CreateObject("A");
    Probe& probe = AddProbe(object, "a");
    // The probe was attached enabled, so create and enable have already run and are cleared with
    // the journal. Start has not, so it still comes once, after the later enable.
    probe.Disable();
    Journal().clear();
    Frame();
    EXPECT_TRUE(Journal().empty());
    probe.Enable();
    Frame();
    EXPECT_EQ(Journal(), (Calls{"a:enable", "a:start", "a:fixed", "a:frame"}));
}

TEST_F(LifecycleTest, DestroyDisablesThenDestroysAtEndOfFrame)
{
    SceneObject& object = scene.CreateObject("A");
    AddProbe(object, "a");
    Frame();
    Journal().clear();
    // Destroy only marks the object: the next frame still gives it fixed and frame, then disable
    // and destroy at the end.
    scene.Destroy(object);
    EXPECT_TRUE(Journal().empty()) << "deferred to the end of the frame";
    Frame();
    EXPECT_EQ(Journal(), (Calls{"a:fixed", "a:frame", "a:disable", "a:destroy"}));
    EXPECT_EQ(scene.Find("A"), nullptr);
}

// A component that destroys its neighbour mid-walk: the walk must neither
// crash nor call the destroyed one afterwards.
class Destroyer : public Component {
    PANDAL_TYPE(Destroyer)
    Ref<SceneObject> victim;
    // The handle empties once the victim is gone, so later frames find nothing to destroy. The
    // second Frame at the end of the test below relies on this.
    void OnFrame() override
    {
        if (SceneObject* v = victim.Get())
            GetScene()->DestroyNow(*v);
    }
};
PANDAL_REGISTER(Destroyer, Component) { type.Field("victim", &Destroyer::victim); }

TEST_F(LifecycleTest, DestroyNowDuringTheFrameWalkSkipsTheVictim)
{
    // The killer is created first and so gets its frame call before the victim. Start and fixed
    // have already run for the victim by then, so its journal has those two but no frame entry.
    SceneObject& killer = scene.CreateObject("Killer");
    SceneObject& victim = scene.CreateObject("Victim");
    killer.AddComponent<Destroyer>()->victim = &victim;
    AddProbe(victim, "v");
    Ref<SceneObject> handle(&victim);
    Journal().clear();
    Frame();
    EXPECT_FALSE(handle);
    EXPECT_EQ(Journal(), (Calls{"v:start", "v:fixed", "v:disable", "v:destroy"}));
    Frame();
}

TEST_F(LifecycleTest, FixedStepsFollowElapsedTimeAndTimeScale)
{
    SceneObject& object = scene.CreateObject("A");
    AddProbe(object, "a");
    // Gets start out of the way, so the counts below begin with a probe that is already running.
    Frame();
    auto fixedSteps = [&] {
        int n = 0;
        for (const std::string& call : Journal())
            n += call == "a:fixed";
        return n;
    };
    struct Case { float frameSeconds; float timeScale; int frames; int expectedSteps; };
    // The counts follow from a fixed step of 0.02 s. Four frames of 0.05 s make 0.2 s, or 10
    // steps, though one frame holds two and a half, so the remainder must carry over. At double
    // scale five frames of 0.02 s also make 0.2 s, and at scale 0 no step is due.
    const Case cases[] = {
        {0.02f, 1.0f, 10, 10},
        {0.01f, 1.0f, 10, 5},
        {0.05f, 1.0f, 4, 10},
        {0.02f, 2.0f, 5, 10},
        {0.02f, 0.0f, 5, 0},
    };
    for (const Case& c : cases) {
        Time::SetTimeScale(c.timeScale);
        Journal().clear();
        for (int i = 0; i < c.frames; ++i)
            engine.Step(c.frameSeconds);
        EXPECT_EQ(fixedSteps(), c.expectedSteps) << c.frameSeconds << " s x" << c.timeScale;
    }
    Time::SetTimeScale(1.0f);
}

TEST_F(LifecycleTest, FindsComponentsOnSelfChildrenAndParents)
{
    SceneObject& top = scene.CreateObject("Top");
    SceneObject& middle = scene.CreateObject("Middle", &top);
    SceneObject& leaf = scene.CreateObject("Leaf", &middle);
    Probe& onMiddle = AddProbe(middle, "m");
    EXPECT_EQ(top.GetComponent<Probe>(), nullptr);
    // Children are searched at any depth, and the parent search from the leaf climbs the same way.
    // Scene paths name each object from the root, separated by slashes, and an unknown name gives
    // null.
    EXPECT_EQ(top.GetComponentInChildren<Probe>(), &onMiddle);
    EXPECT_EQ(leaf.GetComponentInParent<Probe>(), &onMiddle);
    EXPECT_EQ(scene.Find("Top/Middle/Leaf"), &leaf);
    EXPECT_EQ(scene.Find("Top/Nothing"), nullptr);
    middle.Hide();
    EXPECT_EQ(top.GetComponentInChildren<Probe>(), nullptr) << "hidden objects are skipped unless asked";
    EXPECT_EQ(top.GetComponentInChildren<Probe>(true), &onMiddle);
}

// A component that destroys something at once from inside one of its lifecycle calls.
class Wrecker : public Component {
    PANDAL_TYPE(Wrecker)
    std::string when;
    Ref<SceneObject> victimObject;
    Ref<Component> victimComponent;
    void OnCreate() override { Strike("create"); }
    void OnEnable() override { Strike("enable"); }
    void OnDisable() override { Strike("disable"); }
    void OnDestroy() override { Strike("destroy"); }
    // Acts only in the lifecycle call named by when, then destroys whichever victim is set.
    void Strike(const char* now)
    {
        if (when != now)
            return;
        // Cleared before striking, because DestroyNow can call back into this same component; the
        // nested call then no longer matches and returns.
        when.clear();
        if (SceneObject* o = victimObject.Get())
            GetScene()->DestroyNow(*o);
        if (Component* c = victimComponent.Get())
            GetScene()->DestroyNow(*c);
    }
};
PANDAL_REGISTER(Wrecker, Component) {}

// Runs all sixteen pairs of lifecycle call and victim, each in a fresh engine. Show brings create
// and enable, Hide brings disable and Destroy brings destroy, so each chosen moment comes up in
// turn.
TEST_F(LifecycleTest, DestroyingAtOnceInsideLifecycleCallsIsSafe)
{
    enum class Victim { Self, NextComponent, SiblingObject, Parent };
    for (const char* when : {"create", "enable", "disable", "destroy"}) {
        for (Victim victim : {Victim::Self, Victim::NextComponent, Victim::SiblingObject, Victim::Parent}) {
            Engine local;
            Scene& s = local.NewEmptyScene();
            SceneObject& parent = s.CreateObject("Parent");
            // The parent stays hidden while the tree is built, so no lifecycle call runs before
            // the wrecker has its moment and its victim.
            parent.Hide();
            SceneObject& object = s.CreateObject("Object", &parent);
            SceneObject& sibling = s.CreateObject("Sibling", &parent);
            auto* sib = sibling.AddComponent<Probe>();
            sib->label = "sibling";
            auto* wrecker = object.AddComponent<Wrecker>();
            auto* next = object.AddComponent<Probe>();
            next->label = "next";
            wrecker->when = when;
            switch (victim) {
            case Victim::Self: wrecker->victimComponent = wrecker; break;
            case Victim::NextComponent: wrecker->victimComponent = next; break;
            case Victim::SiblingObject: wrecker->victimObject = &sibling; break;
            case Victim::Parent: wrecker->victimObject = &parent; break;
            }
            Ref<Probe> nextRef(next);
            // The strike may have removed the parent, so the steps below ask this handle before
            // touching it instead of using the reference.
            Ref<SceneObject> top(&parent);
            Journal().clear();
            parent.Show();
            local.Step(0.02f);
            if (top)
                top->Hide();
            local.Step(0.02f);
            if (top)
                s.Destroy(*top);
            local.Step(0.02f);
            // Replacing the scene drops whatever is left of the old one, so nextRef must be empty
            // at the end in every combination.
            local.NewEmptyScene();
            // Whatever was not struck down got its whole life, in order.
            if (victim != Victim::NextComponent && victim != Victim::Parent && std::string(when) != "destroy") {
                // Entries are picked by the "next:" prefix, since the sibling writes to the same
                // journal. Cases that strike the next probe itself or its parent are left out, as
                // are those that strike during destroy.
                std::vector<std::string> lived;
                for (const std::string& call : Journal())
                    if (call.rfind("next:", 0) == 0)
                        lived.push_back(call);
                ASSERT_FALSE(lived.empty()) << when;
                EXPECT_EQ(lived.front(), "next:create") << when;
                EXPECT_EQ(lived.back(), "next:destroy") << when;
            }
            EXPECT_FALSE(nextRef);
        }
    }
}

TEST_F(LifecycleTest, FindComponentsFollowsTheTreeAsItChanges)
{
    using Found = std::vector<Component*>;
    // A is created before B but gets its probe later, so the second query tells hierarchy order
    // from the order of attaching.
    SceneObject& a = scene.CreateObject("A");
    SceneObject& b = scene.CreateObject("B");
    Probe& onB = AddProbe(b, "b");
    EXPECT_EQ(scene.FindComponents(Probe::StaticType()), (Found{&onB}));
    Probe& onA = AddProbe(a, "a");
    EXPECT_EQ(scene.FindComponents(Probe::StaticType()), (Found{&onA, &onB})) << "hierarchy order";
    SceneObject& child = scene.CreateObject("Child", &b);
    Probe& onChild = AddProbe(child, "c");
    b.Hide();
    EXPECT_EQ(scene.FindComponents(Probe::StaticType()), (Found{&onA, &onB, &onChild})) << "hidden ones count";
    // Destroying a component is deferred as well, so a frame must pass before the search stops
    // finding it. The object A stays.
    scene.Destroy(onA);
    engine.Step(Time::FixedDeltaTime());
    EXPECT_EQ(scene.FindComponents(Probe::StaticType()), (Found{&onB, &onChild}));
    // Takes effect without a step and takes the child along, so both remaining probes vanish from
    // the search.
    scene.DestroyNow(b);
    EXPECT_TRUE(scene.FindComponents(Probe::StaticType()).empty());
}

} // namespace
} // namespace pandal::test
