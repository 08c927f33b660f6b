// The task list's start and a task row's run: status by minute, the beginning,
// cut-scenes, sounds, finishing and selection.
#include "sim/TaskRowFixture.h"

namespace pandal::test {

// Registration makes the methods reachable by name. SetUp binds its listeners through these
// strings, so renaming one here means renaming it there as well.
PANDAL_REGISTER(RowEvents, Component)
{
    type.Operation("Finished", &RowEvents::Finished)
        .Operation("Goofup", &RowEvents::Goofup)
        .Operation("Resolved", &RowEvents::Resolved)
        .Operation("Statue", &RowEvents::Statue)
        .Operation("Changed", &RowEvents::Changed);
}
PANDAL_REGISTER(GoofUpManagerStandIn, Component)
{
    // The row looks this operation up by its name, so the string has to stay as the row spells it.
    type.Operation("StartGoofUpManagement", &GoofUpManagerStandIn::StartGoofUpManagement);
}

namespace {

// Runs the list's start twice over the same set-up, first keeping the tasks' state and then
// resetting it. The kept pass comes first, so its single "resolved" raise can be checked without
// clearing the counters.
TEST_F(TaskRowTest, ListStartRegistersTasksInRowOrderAndResetsOnlyWhenTold)
{
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "kept");
        Task& cooking = MakeTask("Bhog", 2, SERVICE_CATEGORIES::Food);
        // Day and hour lose their fractions: 1.9 and 16.7 become 1 and 16, which gives a startTime
        // of 24 + 16 = 40 hours and the label 16:00.
        cooking.startDay = 1.9f;
        cooking.startHour = 16.7f;
        cooking.budgetAllocated = 300;
        cooking.currentStatus = TASK_STATUS::Halted;
        cooking.noOfItemsOrdered = 40;
        cooking.assignedVolunteers.emplace_back(&Person("Mr. De"));
        cooking.assignedVendors.emplace_back(&Supplier());
        Task& drums = MakeTask("Dhak", 1);
        // Drops the rows of the previous pass; otherwise they would be registered again and the
        // count of three below would not hold.
        list->taskItemsList.clear();
        list->resetTasksAtStart = reset;
        TaskUIListItem& first = Row(drums);
        TaskUIListItem& second = Row(cooking);
        Row(drums); // a task named by two rows is registered twice
        // Already holds a task before the start. Ending with three entries and not four shows that
        // the list replaces the clock's tasks instead of adding to them.
        clock->allTasks = {&cooking};
        selection.rewards = {"old reward"};
        selection.punishments = {"old punishment"};
        list->OnStart();

        ASSERT_EQ(clock->allTasks.size(), 3u);
        EXPECT_EQ(clock->allTasks[0].Get(), &drums);
        EXPECT_EQ(clock->allTasks[1].Get(), &cooking);
        EXPECT_EQ(clock->allTasks[2].Get(), &drums);
        EXPECT_TRUE(selection.rewards.empty());
        EXPECT_TRUE(selection.punishments.empty());
        EXPECT_EQ(cooking.startTime, 40.0f);
        EXPECT_EQ(Label(second.date), "16:00");
        EXPECT_EQ(Label(second.taskName), "Bhog");
        EXPECT_EQ(Label(first.status), "NotAssigned");
        // Checked in both passes: the number of ordered items survives a reset, unlike status,
        // staff and budget.
        EXPECT_EQ(cooking.noOfItemsOrdered, 40);
        if (reset) {
            EXPECT_EQ(cooking.currentStatus, TASK_STATUS::NotAssigned);
            EXPECT_TRUE(cooking.assignedVolunteers.empty());
            EXPECT_TRUE(cooking.assignedVendors.empty());
            EXPECT_EQ(Label(second.allocatedBudget), "€ 0");
            EXPECT_EQ(Label(second.status), "NotAssigned");
            // With nobody assigned the button's caption is visible; in the kept pass the assigned
            // volunteer switches it off.
            EXPECT_TRUE(second.VolunteerButton->GetComponentInChildren<Text>(true)->IsEnabled());
        } else {
            EXPECT_EQ(cooking.currentStatus, TASK_STATUS::Assigned) << "a halted task with new staff shown resumes";
            EXPECT_EQ(Label(second.allocatedBudget), "€ 300");
            EXPECT_FALSE(second.VolunteerButton->GetComponentInChildren<Text>(true)->IsEnabled());
            EXPECT_FALSE(second.VendorListButton->GetComponent<Text>()->IsEnabled());
            EXPECT_EQ(Raised("resolved"), 1);
        }
    }
}

// The status an evaluation leaves at each minute, evaluated once a minute from 2519.
TEST_F(TaskRowTest, StatusByMinuteForStaffedAndUnstaffedTasks)
{
    struct Case {
        bool staffed;
        float minute;
        TASK_STATUS status;
        int finishedRaised;
    };
    // The task runs from 2520 to 2640 and both bounds are exclusive: it is not Running at 2520 and
    // not yet Finished at 2640. A staffed task returns to Assigned at 2580, one hour after its
    // start, while an unstaffed one stays Running until it finishes at 2641.
    const Case cases[] = {
        {true, 2520, TASK_STATUS::Assigned, 0},  {true, 2521, TASK_STATUS::Running, 0},
        {true, 2579, TASK_STATUS::Running, 0},   {true, 2580, TASK_STATUS::Assigned, 0},
        {true, 2640, TASK_STATUS::Assigned, 0},  {true, 2641, TASK_STATUS::Finished, 1},
        {true, 2700, TASK_STATUS::Finished, 1},  {false, 2520, TASK_STATUS::NotAssigned, 0},
        {false, 2521, TASK_STATUS::Running, 0},  {false, 2600, TASK_STATUS::Running, 0},
        {false, 2640, TASK_STATUS::Running, 0},  {false, 2641, TASK_STATUS::Finished, 1},
    };
    for (bool staffed : {true, false}) {
        SCOPED_TRACE(staffed ? "staffed" : "unstaffed");
        // Raises add up over the whole test, so they are cleared per pass. The log needs no
        // clearing, because its finishing line carries the task's name and the two names differ.
        events->raised.clear();
        Task& task = MakeTask(staffed ? "Dhak" : "Lights", 2);
        if (staffed)
            task.assignedVolunteers.emplace_back(&Person("Ayush"));
        TaskUIListItem& row = Row(task);
        row.SetupUI(&task);
        // One before the first minute to evaluate, since each case continues at last + 1. No
        // minute is skipped or evaluated twice between cases, and the first evaluation falls on
        // 2519.
        float last = 2518;
        for (const Case& c : cases) {
            if (c.staffed != staffed)
                continue;
            Minutes(row, last + 1, c.minute);
            last = c.minute;
            EXPECT_EQ(task.currentStatus, c.status) << c.minute;
            EXPECT_EQ(Raised("finished"), c.finishedRaised) << c.minute;
        }
        // The staffed task was evaluated up to 2700, well past its end, and still logged the line
        // once.
        EXPECT_EQ(Count(task.taskName + " is finished now"), 1);
    }
}

TEST_F(TaskRowTest, BeginningPutsTheTaskOnStageOnceAndStopsTheClock)
{
    Task& task = MakeTask("Dhak", 2);
    task.assignedVolunteers.emplace_back(&Person("Ayush"));
    TaskUIListItem& row = Row(task);
    SceneObject& leaving = scene.CreateObject("Crowd");
    SceneObject& arriving = scene.CreateObject("Drummers");
    arriving.Hide();
    // The empty entry checks that a list with an unfilled slot does not keep the beginning from
    // completing.
    row.disableList = {&leaving, nullptr};
    row.enablesList = {&arriving};
    row.SetupUI(&task);

    // The exact start minute is still too early; the task begins at the first evaluation after it.
    At(row, 2520);
    EXPECT_FALSE(strip.IsActiveSelf());
    EXPECT_TRUE(clock->isTimerOn);
    At(row, 2521);
    EXPECT_TRUE(strip.IsActiveSelf());
    EXPECT_EQ(stripName->text, "Dhak");
    EXPECT_EQ(stripEvent->text, "Dhak");
    EXPECT_FALSE(leaving.IsActiveSelf());
    EXPECT_TRUE(arriving.IsActiveSelf());
    EXPECT_TRUE(row.timelineOptions[0]->IsPlaying());
    EXPECT_FALSE(clock->isTimerOn);
    EXPECT_EQ(Label(row.status), "Running");
    EXPECT_EQ(row.bgImage->color, row.oneTimeColor);

    // Undoes two visible effects of the beginning by hand, so that a second beginning at 2522
    // would show as a stopped clock or a playing cut-scene.
    clock->StartTimer();
    row.timelineOptions[0]->Stop();
    At(row, 2522);
    EXPECT_TRUE(clock->isTimerOn) << "a task begins once";
    EXPECT_FALSE(row.timelineOptions[0]->IsPlaying());
    EXPECT_EQ(Count("Stop Timer Called"), 1);
}

// A run of half an hour ends at 2550, inside the first hour after the start, so two rules can
// finish it. Evaluated minute by minute it is finished at 2550, silently. Evaluated for the first
// time at 2551 it is already past its end, so it finishes with the event and never begins. Going
// on to 2560 does not bring the event later.
TEST_F(TaskRowTest, ShortRunFinishesByTheFirstHourRuleAndTheEndRuleOnlyPastTheEnd)
{
    struct Case {
        float firstEvaluation;
        float lastEvaluation;
        bool begins;
        int finishedRaised;
    };
    // Finished at its exact end by the first-hour rule, it is never evaluated again:
    // no event, no line, its sounds left playing.
    const Case cases[] = {{2521, 2550, true, 0}, {2551, 2551, false, 1}, {2521, 2560, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstEvaluation);
        events->raised.clear();
        // All passes use the same task name, so lines of an earlier pass would be counted in the
        // next.
        Log::Clear();
        Task& task = MakeTask("Sandhi Puja", 0.5f);
        TaskUIListItem& row = Row(task, 1, 1);
        row.SetupUI(&task);
        Minutes(row, c.firstEvaluation, c.lastEvaluation);
        EXPECT_EQ(task.currentStatus, TASK_STATUS::Finished);
        EXPECT_EQ(row.alreadyStarted, c.begins);
        EXPECT_EQ(Raised("finished"), c.finishedRaised);
        EXPECT_EQ(Count("Sandhi Puja is finished now"), c.finishedRaised);
        EXPECT_EQ(Count("Stopping Sound 0"), c.finishedRaised);
    }
}

// The end is at 2640, and 3481 is 10:01 on day 2, so no evaluation falls within the run. The row
// still raises the finished event, but leaves the title strip, the cut-scene and the clock alone,
// even though the task is staffed.
TEST_F(TaskRowTest, TaskWhoseHourWasJumpedIsFinishedWithoutBeginning)
{
    Task& task = MakeTask("Bodhon", 2);
    task.assignedVolunteers.emplace_back(&Person("Mrs. Roy"));
    TaskUIListItem& row = Row(task);
    row.SetupUI(&task);
    At(row, 2401);
    At(row, 3481); // the clock jumped to day 2
    EXPECT_EQ(task.currentStatus, TASK_STATUS::Finished);
    EXPECT_EQ(Raised("finished"), 1);
    EXPECT_FALSE(strip.IsActiveSelf());
    EXPECT_FALSE(row.timelineOptions[0]->IsPlaying());
    EXPECT_TRUE(clock->isTimerOn);
}

// Halted takes precedence over the end rule: sixty minutes past 2640 the task is still waiting.
// Once resumed it gets no extra time, so the next evaluation finishes it.
TEST_F(TaskRowTest, HaltedTaskWaitsPastItsEndUntilNewStaffResumesIt)
{
    Task& task = MakeTask("Dhak", 2);
    task.assignedVolunteers.emplace_back(&Person("Ayush"));
    TaskUIListItem& row = Row(task);
    row.SetupUI(&task);
    At(row, 2530);
    task.currentStatus = TASK_STATUS::Halted;
    Minutes(row, 2640, 2700);
    EXPECT_EQ(task.currentStatus, TASK_STATUS::Halted);
    EXPECT_EQ(row.bgImage->color, row.haltedColor);
    EXPECT_EQ(Raised("finished"), 0);
    // The staff list has not changed since the start. Showing the staff while somebody is assigned
    // is enough to lift the halt and raise the resolved event.
    row.ShowStaffs();
    EXPECT_EQ(task.currentStatus, TASK_STATUS::Assigned);
    EXPECT_EQ(Raised("resolved"), 1);
    At(row, 2701);
    EXPECT_EQ(task.currentStatus, TASK_STATUS::Finished);
    EXPECT_EQ(Raised("finished"), 1);
}

// Staff changes are announced to every row; only the selected task's row may take its task up again.
TEST_F(TaskRowTest, StaffChangeResumesOnlyTheSelectedHaltedTask)
{
    Task& chosen = MakeTask("Bhog", 2, SERVICE_CATEGORIES::Food);
    Task& other = MakeTask("Alpana", 2);
    TaskUIListItem& chosenRow = Row(chosen);
    TaskUIListItem& otherRow = Row(other);
    chosen.currentStatus = TASK_STATUS::Halted;
    other.currentStatus = TASK_STATUS::Halted;
    // Only a vendor is assigned and no volunteer, yet that is enough to take the halted food task
    // up again.
    chosen.assignedVendors.emplace_back(&Supplier());
    selection.selectedTask = &chosen;
    // The row that is not selected goes first, and its call must neither change its task nor add
    // to the resolved count.
    otherRow.ShowStaffsIfSelected();
    chosenRow.ShowStaffsIfSelected();
    EXPECT_EQ(chosen.currentStatus, TASK_STATUS::Assigned);
    EXPECT_EQ(other.currentStatus, TASK_STATUS::Halted);
    EXPECT_EQ(Raised("resolved"), 1);
    EXPECT_FALSE(chosenRow.VendorListButton->GetComponent<Text>()->IsEnabled());
    EXPECT_TRUE(otherRow.VendorListButton->GetComponent<Text>()->IsEnabled());
}

// The row's own cut-scene follows the row's day, hour and min, not the start of its task. Its
// window lasts one hour and leaves out both ends, so 2550 and 2610 play nothing.
TEST_F(TaskRowTest, RowsOwnCutSceneInItsHourOnceAndNeverForAFinishedTask)
{
    struct Case {
        float minute;
        bool plays;
    };
    // day 1, 18:30: the window is (2550, 2610).
    const Case cases[] = {{2550, false}, {2551, true}, {2609, true}, {2610, false}};
    for (const Case& c : cases) {
        Task& task = MakeTask("Dhunuchi", 2);
        // Day 3 at 18:00 is minute 5400, far beyond the minutes used here, so the task's own
        // beginning cannot interfere.
        task.startDay = 3; // runs later; only the row's own cut-scene matters here
        TaskUIListItem& row = Row(task);
        auto* own = scene.CreateObject("Own").AddComponent<Timeline>();
        own->duration = 5;
        row.animationHandler = own;
        row.day = 1;
        row.hour = 18;
        row.min = 30;
        row.SetupUI(&task);
        At(row, c.minute);
        EXPECT_EQ(own->IsPlaying(), c.plays) << c.minute;
        // Stopped by hand and evaluated again in the same minute: the window is still open, so
        // only the row's memory of having played keeps it silent.
        own->Stop();
        At(row, c.minute);
        EXPECT_FALSE(own->IsPlaying()) << "at most once, " << c.minute;
    }
    Task& done = MakeTask("Done", 2);
    done.currentStatus = TASK_STATUS::Finished;
    TaskUIListItem& row = Row(done);
    row.day = 1;
    row.hour = 18;
    row.animationHandler = scene.CreateObject("Own").AddComponent<Timeline>();
    // This minute is just after the row's 18:00 on day 1. The flag staying false shows that a
    // finished task does not even use up its cut-scene.
    At(row, 2521);
    EXPECT_FALSE(row.animationDone);
}

// With several options the lead's name picks the index: Mrs. Roy 0, Ayush 1, Mrs. Sarkar 2, Mr. De
// 3. A single option plays whoever leads, so Ayush gets index 0 there. Mr. De with three options
// points past the end, which is logged and plays nothing; Mr. Gupta has no index and plays nothing
// either.
TEST_F(TaskRowTest, LeadVolunteerPicksTheCutScene)
{
    struct Case {
        const char* lead; // nullptr: nobody on the task
        int options;
        int plays; // -1: none
        const char* logLine;
    };
    const Case cases[] = {
        {"Mrs. Roy", 4, 0, nullptr},   {"Ayush", 3, 1, nullptr},     {"Mrs. Sarkar", 4, 2, nullptr},
        {"Mr. De", 4, 3, nullptr},     {"Mr. Gupta", 4, -1, nullptr}, {"Ayush", 1, 0, nullptr},
        {"Mr. De", 3, -1, "TaskUIListItem on List/Task: timelineOptions has no option for Mr. De"},
        {nullptr, 2, -1, "TaskUIListItem on List/Task: targetTask.assignedVolunteers has no lead volunteer for a cut-scene"},
        {nullptr, 0, -1, "TaskUIListItem on List/Task: timelineOptions is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lead ? c.lead : "nobody") + " with " + std::to_string(c.options));
        Log::Clear();
        // Each beginning stops the clock, so it has to run again before the next case can show
        // that it was stopped.
        clock->StartTimer();
        Task& task = MakeTask("Task", 2);
        Volunteer* lead = c.lead ? &Person(c.lead) : nullptr;
        if (lead)
            task.assignedVolunteers.emplace_back(lead);
        selection.selectedVolunteer = nullptr;
        TaskUIListItem& row = Row(task, c.options);
        row.SetupUI(&task);
        At(row, 2521);
        // An expected index of -1 matches no option, so in those cases every timeline must be
        // still.
        for (int i = 0; i < c.options; ++i)
            EXPECT_EQ(row.timelineOptions[static_cast<size_t>(i)]->IsPlaying(), i == c.plays) << i;
        // Holds in every case: the clock stops even when there is no cut-scene to play.
        EXPECT_FALSE(clock->isTimerOn);
        // With a choice to make, the lead becomes the selected volunteer even if no cut-scene
        // matches; with nobody on the task the selection stays null.
        if (c.options >= 2) {
            EXPECT_EQ(selection.selectedVolunteer.Get(), lead);
        }
        if (c.logLine) {
            EXPECT_EQ(Count(c.logLine), 1);
        }
        // Every case names its row List/Task, so the old one is removed before the next is built.
        scene.DestroyNow(row.Owner());
    }
}

// A task bearing the statue name raises an extra event at its beginning and selects the lead
// volunteer, although there is only one cut-scene. Without a lead it logs a line and skips the
// event, but the cut-scene and the stopping of the clock follow as usual.
TEST_F(TaskRowTest, StatueTaskTakesItsBringerOffTheMap)
{
    for (bool staffed : {true, false}) {
        SCOPED_TRACE(staffed);
        Log::Clear();
        events->raised.clear();
        clock->StartTimer();
        Task& task = MakeTask(TaskUIListItem::statueTaskName, 2, SERVICE_CATEGORIES::Storage);
        Volunteer& ayush = Person("Ayush");
        if (staffed)
            task.assignedVolunteers.emplace_back(&ayush);
        selection.selectedVolunteer = nullptr;
        TaskUIListItem& row = Row(task);
        row.SetupUI(&task);
        At(row, 2521);
        EXPECT_EQ(Raised("statue"), staffed ? 1 : 0);
        EXPECT_EQ(selection.selectedVolunteer.Get(), staffed ? &ayush : nullptr);
        EXPECT_EQ(Count("TaskUIListItem on List/" + task.taskName +
                        ": targetTask.assignedVolunteers has no lead volunteer for the statue bringer"),
                  staffed ? 0 : 1);
        EXPECT_TRUE(row.timelineOptions[0]->IsPlaying());
        EXPECT_FALSE(clock->isTimerOn);
    }
}

// The first three running evaluations, 2521 to 2523, are silent and the fourth starts every sound.
// The task has no staff, so it stays Running up to 2640 and its sounds are kept going beyond the
// first hour.
TEST_F(TaskRowTest, SoundsStartAtTheFourthRunningEvaluationAndStopForGoodAtTheEnd)
{
    Task& task = MakeTask("Dhak", 2);
    TaskUIListItem& row = Row(task, 1, 2);
    row.SetupUI(&task);
    Minutes(row, 2521, 2523);
    EXPECT_FALSE(row.eventSounds[0]->IsPlaying());
    At(row, 2524);
    EXPECT_TRUE(row.eventSounds[0]->IsPlaying());
    EXPECT_TRUE(row.eventSounds[1]->IsPlaying());
    EXPECT_EQ(Count("Sound 0 playing"), 1);
    row.eventSounds[1]->Stop();
    At(row, 2525);
    EXPECT_EQ(Count("Sound 0 playing"), 1) << "a playing sound is left alone";
    EXPECT_EQ(Count("Sound 1 playing"), 2) << "an ended sound starts again";
    // Runs on for an hour after the finish at 2641. The unchanged counts show that the sounds are
    // stopped once and not started again.
    Minutes(row, 2526, 2700);
    EXPECT_FALSE(row.eventSounds[0]->IsPlaying());
    EXPECT_FALSE(row.eventSounds[1]->IsPlaying());
    EXPECT_EQ(Count("Stopping Sound 0"), 1);
    EXPECT_EQ(Count("Sound 0 playing"), 1);
}

TEST_F(TaskRowTest, SelectingARowSelectsItsTaskAndItsPopupTogglesOnlyThere)
{
    Task& a = MakeTask("Alpana", 2);
    Task& b = MakeTask("Lights", 2);
    TaskUIListItem& rowA = Row(a);
    TaskUIListItem& rowB = Row(b);
    rowA.Selected();
    EXPECT_EQ(selection.selectedTask.Get(), &a);
    EXPECT_EQ(Raised("changed"), 1);
    // Opened by hand because this row is not the selected one. Its first toggle closes the pop-up
    // and the second leaves it closed, as only the selected task's row may open it.
    rowB.assingmentPanel->Show();
    rowB.OpenClosePopup();
    EXPECT_FALSE(rowB.assingmentPanel->IsActiveSelf());
    rowB.OpenClosePopup();
    EXPECT_FALSE(rowB.assingmentPanel->IsActiveSelf());
    rowA.OpenClosePopup();
    EXPECT_TRUE(rowA.assingmentPanel->IsActiveSelf());
    rowA.OpenClosePopup();
    EXPECT_FALSE(rowA.assingmentPanel->IsActiveSelf());
}

TEST_F(TaskRowTest, VendorButtonHiddenForVolunteerOnlyTasksAndStaffIconsShown)
{
    Task& task = MakeTask("Pandal", 2, SERVICE_CATEGORIES::Volunteer);
    Volunteer& mrsRoy = Person("Mrs. Roy");
    // The test keeps the sprite and the volunteer gets a plain pointer, so the portrait has to
    // live until the last check.
    auto portrait = std::make_unique<Sprite>();
    mrsRoy.iconImage = portrait.get();
    task.assignedVolunteers.emplace_back(&mrsRoy);
    TaskUIListItem& row = Row(task);
    row.SetupUI(&task);
    EXPECT_EQ(row.volunteerIcon->sprite.Get(), portrait.get());
    EXPECT_TRUE(row.volunteerIcon->IsEnabled());
    EXPECT_FALSE(row.vendorIcon->IsEnabled()) << "an empty place shows its slot, not a blank square";
    task.assignedVolunteers.clear();
    row.ShowStaffs();
    EXPECT_FALSE(row.volunteerIcon->IsEnabled());
    task.assignedVolunteers.emplace_back(&mrsRoy);
    row.ShowStaffs();
    EXPECT_TRUE(row.volunteerIcon->IsEnabled());
    // Staff were shown three times: by SetupUI, with the list empty, and with Mrs. Roy back. The
    // task and volunteer names are logged only when there is a volunteer to show, hence 2.
    EXPECT_EQ(Count("Pandal"), 2);
    EXPECT_EQ(Count("Mrs. Roy"), 2);
    // Well before the start at 2520, so the status depends on staffing alone: one volunteer is
    // enough for a volunteer task.
    At(row, 2000);
    EXPECT_FALSE(row.VendorListButton->IsActiveSelf());
    EXPECT_EQ(task.currentStatus, TASK_STATUS::Assigned);
    task.serviceType = SERVICE_CATEGORIES::Hall;
    // Set back by hand, so that the next evaluation has to decide again under the new service
    // type.
    task.currentStatus = TASK_STATUS::NotAssigned;
    At(row, 2001);
    EXPECT_TRUE(row.VendorListButton->IsActiveSelf());
    EXPECT_EQ(task.currentStatus, TASK_STATUS::NotAssigned) << "a hall task needs a vendor too";
    EXPECT_EQ(row.bgImage->color, row.notAssignedColor);
}

} // namespace
} // namespace pandal::test
