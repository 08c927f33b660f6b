/*
 * Checks how TGameEvent walks its listeners when responses change the list or raise events in the
 * middle of a raise. The fixture's Listener builds an object whose TGameEventListener calls
 * Responder::Hit, which writes a label to the shared journal; Raise empties that journal, raises
 * the event and returns the labels in the order they ran. The tests compare that order with the
 * expected one, so registration order, given by the order of the Listener calls, matters
 * throughout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TGameEvent.h"
#include "core/TGameEventListener.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "support/Listeners.h"

namespace pandal::test {

// What a listener's response calls: it notes its label, and may also switch
// listeners or raise another event, as scene wiring can.
class Responder : public Component {
    PANDAL_TYPE(Responder)
    std::string label;
    // Must be set before the first Hit, which writes through it without a test.
    std::vector<std::string>* journal = nullptr;
    Ref<TGameEventListener> toDisable;
    Ref<SceneObject> toShow;
    Ref<TGameEvent> toRaise;
    void Hit()
    {
        // Noted before anything else happens, so the labels of a nested raise come after the label
        // of the response that caused it.
        journal->push_back(label);
        if (toDisable)
            toDisable->Disable();
        if (toShow)
            toShow->Show();
        if (TGameEvent* e = toRaise.Get())
            e->Raise();
    }
};
// The registered name is what lets a listener's response refer to the method by the string "Hit".
PANDAL_REGISTER(Responder, Component) { type.Operation("Hit", &Responder::Hit); }

namespace {

struct GameEventTest : ::testing::Test {
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    TGameEvent event, other;
    std::vector<std::string> journal;

    // An object with a listener on `on` whose response calls its Responder.Hit.
    Responder& Listener(const std::string& label, TGameEvent& on, bool active = true)
    {
        SceneObject& object = scene.CreateObject(label);
        // Hidden before the listener is added, so the listener stays out of the event until the
        // object is shown.
        if (!active)
            object.Hide();
        auto* responder = object.AddComponent<Responder>();
        responder->label = label;
        responder->journal = &journal;
        AddListener(object, on, *responder, "Hit");
        return *responder;
    }
    TGameEventListener& ListenerOf(Responder& r) { return *r.GetComponent<TGameEventListener>(); }
    std::vector<std::string> Raise(TGameEvent& e)
    {
        journal.clear();
        e.Raise();
        return journal;
    }
};

using Order = std::vector<std::string>;

TEST_F(GameEventTest, LastRegisteredRunsFirstAndReenablingMovesToTheEnd)
{
    EXPECT_TRUE(Raise(event).empty());
    Listener("A", event);
    Responder& b = Listener("B", event);
    Listener("C", event);
    EXPECT_EQ(Raise(event), (Order{"C", "B", "A"}));
    // Disabling takes B out of A, B, C and enabling appends it, leaving A, C, B; walked from the
    // end, that gives B, C, A.
    ListenerOf(b).Disable();
    ListenerOf(b).Enable();
    EXPECT_EQ(Raise(event), (Order{"B", "C", "A"}));
    b.Owner().Hide();
    EXPECT_EQ(Raise(event), (Order{"C", "A"}));
}

TEST_F(GameEventTest, ResponseDisablingItsOwnListenerDoesNotDisturbTheWalk)
{
    Listener("A", event);
    Listener("B", event);
    Responder& c = Listener("C", event);
    // C is last in the list and so runs first; its removal must not make the walk miss B or A.
    c.toDisable = &ListenerOf(c);
    EXPECT_EQ(Raise(event), (Order{"C", "B", "A"}));
    EXPECT_EQ(Raise(event), (Order{"B", "A"}));
}

TEST_F(GameEventTest, ListenerEnabledDuringARaiseWaitsForTheNextOne)
{
    Responder& d = Listener("D", event, false);
    Listener("A", event);
    Responder& b = Listener("B", event);
    // Showing D appends it behind the walk, which has already reached B and is heading for A. The
    // second raise starts from the new end and so meets D first.
    b.toShow = &d.Owner();
    EXPECT_EQ(Raise(event), (Order{"B", "A"}));
    EXPECT_EQ(Raise(event), (Order{"D", "B", "A"}));
}

TEST_F(GameEventTest, NestedRaiseRunsToCompletionFirst)
{
    Listener("A", event);
    Responder& b = Listener("B", event);
    Listener("X", other);
    Listener("Y", other);
    b.toRaise = &other;
    EXPECT_EQ(Raise(event), (Order{"B", "Y", "X", "A"}));
}

TEST_F(GameEventTest, ResponseRaisingItsOwnEventIsStoppedWithOneLineAndRaisesAgainLater)
{
    event.id = "echo";
    Listener("A", event).toRaise = &event;
    Listener("B", event).toRaise = &event;
    // Counts exact matches of the whole line, so a change to the message's wording or to the
    // event's id makes the count 0.
    auto stops = [] {
        size_t n = 0;
        for (const std::string& line : Log::Lines())
            n += line == "TGameEvent @echo: raised again by its own responses 8 deep; the cycle is stopped";
        return n;
    };
    Log::Clear();
    // B runs at depths 1 to 8; its ninth raise is the one stopped, and A never runs.
    const Order eightB(8, "B");
    EXPECT_EQ(Raise(event), eightB) << "the outer raises end early, nothing branches out";
    EXPECT_EQ(stops(), 1u);
    // This holds only if the nesting depth is back at its start once the first raise has unwound.
    EXPECT_EQ(Raise(event), eightB) << "the next raise from outside runs as the first did";
    // The log was not cleared between the two raises, so the count adds up: one line from each.
    EXPECT_EQ(stops(), 2u);
    Listener("X", other);
    EXPECT_EQ(Raise(other), (Order{"X"}));
}

// Responses that take out listeners below the walk: it skips to the new end,
// never past it, and never runs the listener that just ran a second time.
class Sweeper : public Component {
    PANDAL_TYPE(Sweeper)
    std::vector<Ref<SceneObject>> toHide;
    void Sweep()
    {
        for (const Ref<SceneObject>& o : toHide)
            if (o)
                o->Hide();
    }
};
PANDAL_REGISTER(Sweeper, Component) { type.Operation("Sweep", &Sweeper::Sweep); }

TEST_F(GameEventTest, RemovingManyListenersMidRaiseNeverReadsPastTheEnd)
{
    // The numbers in hiddenByD are creation order: 0 is A, 1 is B, 2 is C and 3 is D. Hiding 1 and
    // 2 leaves A, D, with D now at index 1; the walk has to pass over D, which has just run, and
    // go on to A.
    struct Case { const char* what; std::vector<int> hiddenByD; Order expected; };
    const std::vector<Case> cases = {
        {"all below", {0, 1, 2}, {"D"}},
        {"the next two", {1, 2}, {"D", "A"}},
        {"itself and two below", {3, 2, 1}, {"D", "A"}},
    };
    for (const Case& c : cases) {
        Engine local;
        Scene& s = local.NewEmptyScene();
        TGameEvent e;
        std::vector<std::string> log;
        std::vector<SceneObject*> objects;
        for (const char* label : {"A", "B", "C", "D"}) {
            SceneObject& o = s.CreateObject(label);
            auto* r = o.AddComponent<Responder>();
            r->label = label;
            r->journal = &log;
            TGameEventListener& listener = AddListener(o, e, *r, "Hit");
            if (std::string(label) == "D") {
                auto* sweeper = o.AddComponent<Sweeper>();
                // D joins objects only at the end of this pass, so the list holds A, B and C here
                // and index 3 falls back to D's own object.
                for (int k : c.hiddenByD)
                    sweeper->toHide.emplace_back(objects.size() > static_cast<size_t>(k) ? objects[k] : &o);
                listener.response.AddCall(*sweeper, "Sweep");
            }
            objects.push_back(&o);
        }
        e.Raise();
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

TEST_F(GameEventTest, SameListenerTwiceRunsTwiceUntilUnregisteredOnce)
{
    Responder& a = Listener("A", event);
    // The listener is already in the event from being added, so this makes a second entry for it.
    event.RegisterListener(&ListenerOf(a));
    EXPECT_EQ(Raise(event), (Order{"A", "A"}));
    event.UnregisterListener(&ListenerOf(a));
    EXPECT_EQ(Raise(event), (Order{"A"}));
    event.UnregisterListener(&ListenerOf(a));
    // The list is empty by now: two entries went with the two calls before. Unregistering a
    // listener that is not there must change nothing.
    event.UnregisterListener(&ListenerOf(a));
    EXPECT_TRUE(Raise(event).empty());
}

TEST_F(GameEventTest, DestroyedListenerObjectLeavesTheEvent)
{
    Listener("A", event);
    Responder& b = Listener("B", event);
    scene.DestroyNow(b.Owner());
    EXPECT_EQ(Raise(event), (Order{"A"}));
    // The order alone would also fit an entry that is kept but skipped; the count shows that B's
    // entry is gone.
    EXPECT_EQ(event.ListenerCount(), 1u);
}

} // namespace
} // namespace pandal::test
