/*
 * Runs the game clock by fixed engine steps and checks what it does to shared variables, scene
 * objects and events. While the timer is on, steps add up to in-game minutes, and a minute step
 * can bring up a conversation or end the day. StartNextDay then moves the day and minute variables
 * on. Several tests take one step with the timer off before setting a time, so the component's
 * first step is already behind them.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/TGameEventListener.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/ui/Toggle.h"
#include "sim/TaskMaster.h"
#include "support/Listeners.h"

namespace pandal::test {

// Counts the raises of one event, and may run a callback in the response.
class EventCounter : public Component {
    PANDAL_TYPE(EventCounter)
    int count = 0;
    // The message is copied at the moment of the raise, so two raises within one step can be told
    // apart even though the selection holds only the latest text.
    std::vector<std::string> messages;
    SelectedObjects* selection = nullptr;
    void Count()
    {
        ++count;
        if (selection)
            messages.push_back(selection->msgToPlayer);
    }
};
// Listeners reach the method by this name, so it must match the string the fixture passes to
// AddListener.
PANDAL_REGISTER(EventCounter, Component) { type.Operation("Count", &EventCounter::Count); }

namespace {

struct TaskMasterTest : ::testing::Test {
    // Members are built in the order declared: the engine must come before the scene, and the
    // scene before the objects created from it.
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    FloatVarriable minute, day, spent;
    SelectedObjects selection;
    TGameEvent minutePassed, dayEnded, gameEnded, conversationSpawned;
    Volunteer fallback;
    // The clock keeps pointers to these, so each is held through its own unique_ptr; its address
    // stays the same when the vector grows.
    std::vector<std::unique_ptr<Task>> tasks;
    std::vector<std::unique_ptr<Converstation>> conversations;
    SceneObject& city = scene.CreateObject("City");
    SceneObject& venue = scene.CreateObject("Venue");
    SceneObject& checklist = scene.CreateObject("Checklist");
    SceneObject& music = scene.CreateObject("Music");
    SceneObject& fastForward = scene.CreateObject("FastForward");
    SceneObject& camera = scene.CreateObject("Camera");
    TaskMaster* clock = nullptr;
    std::map<const TGameEvent*, EventCounter*> counters;

    void SetUp() override
    {
        Log::Clear();
        // These begin hidden so that a test can see the clock show them. The fast-forward button
        // stays visible because the clock is expected to hide it.
        for (SceneObject* o : {&city, &venue, &checklist, &music})
            o->Hide();
        clock = scene.CreateObject("Clock").AddComponent<TaskMaster>();
        clock->inGameMinute = &minute;
        clock->dayCount = &day;
        clock->budgetSpent = &spent;
        clock->selectedObjects = &selection;
        clock->eventMinutePassed = &minutePassed;
        clock->eventDayEnded = &dayEnded;
        clock->eventGameEnded = &gameEnded;
        clock->eventConversationSpawned = &conversationSpawned;
        clock->defaultVoulenteer = &fallback;
        clock->cityMap = &city;
        clock->venueMap = &venue;
        clock->checklistButton = &checklist;
        clock->calmMusic = &music;
        clock->fastForwardButton = &fastForward;
        // Any component that can be switched on will do here; it starts disabled so that
        // StartNextDay enabling it can be seen.
        clock->panZoomScript = camera.AddComponent<Toggle>();
        clock->panZoomScript->Disable();
        for (TGameEvent* e : {&minutePassed, &dayEnded, &gameEnded, &conversationSpawned})
            Count(*e);
    }
    // Gives the event a listener object of its own and files the counter under the event's
    // address, which Raised() looks up. An event never passed here has no counter to read.
    void Count(TGameEvent& event)
    {
        SceneObject& o = scene.CreateObject("Counter");
        auto* counter = o.AddComponent<EventCounter>();
        counter->selection = &selection;
        AddListener(o, event, *counter, "Count");
        counters[&event] = counter;
    }
    int Raised(const TGameEvent& event) { return counters[&event]->count; }
    Task& AddTask(TASK_STATUS status)
    {
        tasks.push_back(std::make_unique<Task>());
        tasks.back()->currentStatus = status;
        clock->allTasks.emplace_back(tasks.back().get());
        return *tasks.back();
    }
    Converstation& AddConversation(int d, int hour, int min, const std::string& knot)
    {
        conversations.push_back(std::make_unique<Converstation>());
        Converstation& c = *conversations.back();
        // The due time follows the clock's numbering, day * 1440 + hour * 60 + min: day 1 at 16:30
        // is 1440 + 990 = 2430.
        c.day = d;
        c.hour = hour;
        c.min = min;
        c.inkelKnotName = knot;
        clock->allConverstaions.emplace_back(&c);
        return c;
    }
    void Steps(int n)
    {
        // Stepping by exactly the fixed interval ties each engine step to one clock tick, which
        // the step counts in the tests rely on.
        for (int i = 0; i < n; ++i)
            engine.Step(Time::FixedDeltaTime());
    }
    bool Logged(const std::string& line)
    {
        for (const std::string& l : Log::Lines())
            if (l == line)
                return true;
        return false;
    }
};

TEST_F(TaskMasterTest, StartSequenceResetsWhenToldAndShowsTheCityButStaysStopped)
{
    // Values other than zero, and a conversation marked done, make the reset visible.
    minute.Value = 77;
    day.Value = 2;
    spent.Value = 300;
    Converstation& c = AddConversation(1, 17, 0, "K");
    c.done = true;
    clock->resetTimeOnStart = true;
    Steps(120);
    EXPECT_EQ(minute.Value, 0.0f);
    EXPECT_EQ(day.Value, 0.0f);
    EXPECT_EQ(spent.Value, 0.0f);
    EXPECT_FALSE(c.done);
    EXPECT_TRUE(city.IsActiveSelf());
    EXPECT_FALSE(clock->isTimerOn);
    EXPECT_EQ(Raised(minutePassed), 0);
}

TEST_F(TaskMasterTest, MinuteStepsCountRunningFixedSteps)
{
    struct Case { float framesPerMinute; int steps; int minutes; };
    // At 60 frames a minute, 59 steps are not enough and the 60th completes the minute. Anything
    // at or below 1 gives one minute a step and no more: 0.5 over 5 steps yields 5, not 10, and 0
    // behaves the same way.
    const Case cases[] = {{60, 59, 0}, {60, 60, 1}, {60, 180, 3}, {1, 5, 5}, {0.5f, 5, 5}, {0, 3, 3}};
    for (const Case& c : cases) {
        day.Value = 1;
        minute.Value = 2401;
        clock->framesPerInGameMin = c.framesPerMinute;
        clock->StartTimer();
        Steps(c.steps);
        EXPECT_EQ(minute.Value, 2401.0f + c.minutes) << c.framesPerMinute << " x " << c.steps;
        clock->StopTimer();
        Steps(100);
        // Finish the minute in progress so the next case starts at tick 0.
        clock->framesPerInGameMin = 1;
        // After the first case 59 ticks are pending; at one frame a minute a single step completes
        // that minute and clears them.
        clock->StartTimer();
        Steps(1);
        clock->StopTimer();
    }
}

TEST_F(TaskMasterTest, StoppedClockKeepsItsTickCount)
{
    Steps(1);
    day.Value = 1;
    minute.Value = 2401;
    clock->StartTimer();
    // The frame count is left at its default of 60 a minute: 30 ticks now and 29 after the pause
    // make 59, so the minute turns on the very next step.
    Steps(30);
    clock->StopTimer();
    Steps(500);
    EXPECT_EQ(clock->Tick(), 30.0f);
    clock->StartTimer();
    Steps(29);
    EXPECT_EQ(minute.Value, 2401.0f);
    Steps(1);
    EXPECT_EQ(minute.Value, 2402.0f);
    EXPECT_TRUE(Logged("Start Timer Called"));
    EXPECT_TRUE(Logged("Stop Timer Called"));
}

TEST_F(TaskMasterTest, ConversationFallsDueInsideItsWindowOnePerStep)
{
    Steps(1);
    clock->framesPerInGameMin = 1;
    Converstation& first = AddConversation(1, 16, 30, "First");
    Converstation& second = AddConversation(1, 16, 30, "Second");
    // Due at 2040, this one is hours in the past when the clock starts at 2429, so it must be
    // skipped rather than caught up.
    Converstation& morning = AddConversation(1, 10, 0, "Morning");
    day.Value = 1;
    minute.Value = 2429;
    clock->StartTimer();
    Steps(2); // steps beginning at 2429 and 2430: both ends of the window are excluded
    EXPECT_EQ(Raised(conversationSpawned), 0);
    Steps(1); // begins at 2431
    EXPECT_EQ(minute.Value, 2432.0f);
    EXPECT_TRUE(first.done);
    EXPECT_FALSE(second.done);
    EXPECT_EQ(selection.selctedConversation.Get(), &first);
    EXPECT_TRUE(Logged("Spawning conversation for First"));
    // Both were due together; the second waits for the following step, because one step brings up
    // a single conversation and the selection has room for just one.
    Steps(1);
    EXPECT_TRUE(second.done);
    EXPECT_EQ(selection.selctedConversation.Get(), &second);
    // A conversation marked done is not brought up again, though these steps still run through the
    // same evening.
    Steps(100);
    EXPECT_EQ(Raised(conversationSpawned), 2);
    EXPECT_FALSE(morning.done) << "day 1 starts past its window";
}

TEST_F(TaskMasterTest, ConversationResetsIsGoofup)
{
    Steps(1);
    clock->framesPerInGameMin = 1;
    AddConversation(2, 10, 0, "K");
    selection.isGoofup = true;
    day.Value = 2;
    // The conversation is due at 2 * 1440 + 600 = 3480, so the first step already falls inside its
    // window.
    minute.Value = 3481;
    clock->StartTimer();
    Steps(1);
    EXPECT_FALSE(selection.isGoofup);
}

TEST_F(TaskMasterTest, SchedulingDayEndsOnlyWhenEveryTaskIsAssigned)
{
    clock->resetTimeOnStart = true;
    clock->framesPerInGameMin = 1;
    Steps(1);
    for (TASK_STATUS blocking : {TASK_STATUS::NotAssigned, TASK_STATUS::Running, TASK_STATUS::Halted,
                                 TASK_STATUS::Finished, TASK_STATUS::RunningLate}) {
        // This drops only the clock's pointers; the tasks of earlier rounds live on in the
        // fixture.
        clock->allTasks.clear();
        AddTask(TASK_STATUS::Assigned);
        AddTask(blocking);
        const int before = Raised(dayEnded);
        clock->StartTimer();
        Steps(3);
        clock->StopTimer();
        EXPECT_EQ(Raised(dayEnded), before) << EnumName(blocking);
        EXPECT_EQ(clock->unassignedTasks, 1);
        // On the scheduling day time stands still: the minute event is raised, but the minute
        // variable does not move.
        EXPECT_EQ(minute.Value, 0.0f);
    }
    clock->AssignAllTasks();
    EXPECT_EQ(tasks.back()->assignedVolunteers.back().Get(), &fallback);
    // The task that was already Assigned had no volunteer, and it receives one as well.
    EXPECT_EQ(clock->allTasks.front()->assignedVolunteers.size(), 1u);
    clock->StartTimer();
    Steps(2);
    EXPECT_EQ(Raised(dayEnded), 2) << "raised at every minute step while it holds";
    EXPECT_EQ(selection.msgToPlayer, "Scehduling Completed. Lets begin Durgapuja!");
    EXPECT_EQ(minute.Value, 0.0f);
    // Five blocking statuses at 3 steps each, plus the last 2 steps, make 17.
    EXPECT_EQ(Raised(minutePassed), 17);
}

TEST_F(TaskMasterTest, DayEndsAfterItsThreshold)
{
    Steps(1);
    clock->framesPerInGameMin = 1;
    struct Case { float day; float minute; int ends; const char* message; };
    // The thresholds are 22:00 on day 1 (1440 + 1320 = 2760), 18:00 on day 2 (2880 + 1080 = 3960)
    // and 20:00 on day 3 (4320 + 1200 = 5520). A step beginning one minute earlier does not end
    // the day.
    const Case cases[] = {
        {1, 2759, 0, ""}, {1, 2760, 1, "Day 1 completed. Start next day?"},
        {2, 3959, 0, ""}, {2, 3960, 1, "Day 2 completed. Start next day?"},
        {3, 5519, 0, ""}, {3, 5520, 1, "Day 3 completed. Check you result?"},
    };
    // An unfinished task keeps day 3's other ending, the one for all tasks finished, out of the
    // counts.
    AddTask(TASK_STATUS::Running);
    for (const Case& c : cases) {
        day.Value = c.day;
        minute.Value = c.minute;
        selection.msgToPlayer.clear();
        const int before = Raised(dayEnded);
        clock->StartTimer();
        Steps(1);
        clock->StopTimer();
        EXPECT_EQ(Raised(dayEnded) - before, c.ends) << c.day << " at " << c.minute;
        EXPECT_EQ(selection.msgToPlayer, c.message);
    }
}

TEST_F(TaskMasterTest, DayThreeCanEndTwiceInOneStep)
{
    Steps(1);
    clock->framesPerInGameMin = 1;
    AddTask(TASK_STATUS::Finished);
    day.Value = 3;
    // Two reasons hold at once: 5600 is past the threshold of 5520, and the only task is finished.
    // Each raises the event, with the same message.
    minute.Value = 5600;
    clock->StartTimer();
    Steps(1);
    EXPECT_EQ(Raised(dayEnded), 2);
    EXPECT_EQ(counters[&dayEnded]->messages,
              (std::vector<std::string>{"Day 3 completed. Check you result?", "Day 3 completed. Check you result?"}));
    EXPECT_EQ(clock->unfinishedTasks, 0);
}

TEST_F(TaskMasterTest, DayStartsAndTheGameEnd)
{
    Steps(1);
    auto* toggle = fastForward.AddComponent<Toggle>();
    toggle->isOn = true;
    bool toggledOff = false;
    SceneObject& marker = scene.CreateObject("Marker");
    ResponseEntry showMarker;
    showMarker.action = ResponseEntry::Action::Show;
    showMarker.target = RefBase(&marker);
    marker.Hide();
    // The hidden marker is shown only by the toggle's change response, so its visibility proves
    // that the response ran and not merely that isOn was changed.
    toggle->onValueChanged.entries.push_back(showMarker);

    clock->StartNextDay();
    toggledOff = marker.IsActiveSelf();
    EXPECT_EQ(day.Value, 1.0f);
    EXPECT_EQ(minute.Value, 2401.0f);
    EXPECT_TRUE(venue.IsActiveSelf());
    EXPECT_TRUE(checklist.IsActiveSelf());
    EXPECT_TRUE(clock->panZoomScript->IsEnabled());
    EXPECT_FALSE(toggle->isOn);
    EXPECT_TRUE(toggledOff) << "switching the toggle off runs its change responses";
    EXPECT_FALSE(fastForward.IsActiveSelf());
    EXPECT_TRUE(clock->isTimerOn);
    EXPECT_TRUE(Logged("Day 1 Started"));

    clock->StartNextDay();
    EXPECT_EQ(day.Value, 2.0f);
    // Each day has its own opening time: day 2 starts at 10:00 (2880 + 600 = 3480) and day 3 at
    // 12:00 (4320 + 720 = 5040).
    EXPECT_EQ(minute.Value, 3480.0f);
    clock->StartNextDay();
    EXPECT_EQ(day.Value, 3.0f);
    EXPECT_EQ(minute.Value, 5040.0f);
    EXPECT_TRUE(Logged("Day 3 Started"));
    // After day 3 there is no next day: each call raises the game-end event again and leaves the
    // day at 3.
    clock->StartNextDay();
    clock->StartNextDay();
    EXPECT_EQ(Raised(gameEnded), 2);
    EXPECT_EQ(day.Value, 3.0f);
    EXPECT_TRUE(Logged("Game Ended"));

    // A day beyond 3 matches no case, so the call changes nothing and raises nothing.
    day.Value = 4;
    clock->StartNextDay();
    EXPECT_EQ(Raised(gameEnded), 2);
    EXPECT_EQ(day.Value, 4.0f);
}

TEST_F(TaskMasterTest, CalmMusicOnlyOnTheSchedulingDay)
{
    // The refusal is checked first, while the music is still hidden from SetUp; day 0 then shows
    // it.
    day.Value = 2;
    clock->TurnOnCalmMusic();
    EXPECT_FALSE(music.IsActiveSelf());
    day.Value = 0;
    clock->TurnOnCalmMusic();
    EXPECT_TRUE(music.IsActiveSelf());
}

TEST_F(TaskMasterTest, MissingReferencesDoNothingAndSaySo)
{
    clock->inGameMinute = nullptr;
    clock->selectedObjects = nullptr;
    clock->fastForwardButton = nullptr;
    clock->defaultVoulenteer = nullptr;
    clock->venueMap = nullptr;
    AddTask(TASK_STATUS::NotAssigned);
    // A null entry in the task list must be passed over without keeping the other tasks from being
    // handled.
    clock->allTasks.emplace_back(nullptr);
    clock->framesPerInGameMin = 1;
    AddConversation(0, 0, 0, "K");
    clock->StartTimer();
    Steps(3);
    clock->AssignAllTasks();
    EXPECT_TRUE(tasks.front()->assignedVolunteers.empty());
    // The status changes even though no volunteer could be added; otherwise a missing fallback
    // would leave the player stuck on day 0.
    EXPECT_EQ(tasks.front()->currentStatus, TASK_STATUS::Assigned) << "the scheduling day can still end";
    clock->StartNextDay();
    EXPECT_TRUE(Logged("TaskMaster on Clock: inGameMinute is not set"));
    EXPECT_TRUE(Logged("TaskMaster on Clock: fastForwardButton is not set"));
    EXPECT_TRUE(Logged("TaskMaster on Clock: defaultVoulenteer is not set"));
    EXPECT_TRUE(Logged("TaskMaster on Clock: venueMap is not set"));
}

} // namespace
} // namespace pandal::test
