/*
 * Runs a day-and-minute clock from fixed steps. When enough steps add up, a minute step offers a
 * conversation whose time has come, moves the minute on, raises the minute event and tests whether
 * the day is over. Ending a day leaves a message and raises an event; the day itself moves on in
 * StartNextDay, from 0 (scheduling) through 1, 2 and 3 to the end of the game. Minute, day and
 * message live in shared records, so event responses can change them in the middle of a step.
 */
#include "sim/TaskMaster.h"

#include <string>

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/ui/Toggle.h"

namespace pandal {

PANDAL_REGISTER(TaskMaster, Component)
{
    type.State("tick", &TaskMaster::tick);

    type.Field("allTasks", &TaskMaster::allTasks)
        .Field("allConverstaions", &TaskMaster::allConverstaions)
        .Field("allVendors", &TaskMaster::allVendors)
        .Field("allVolunteers", &TaskMaster::allVolunteers)
        .Field("defaultVoulenteer", &TaskMaster::defaultVoulenteer)
        .Field("inGameMinute", &TaskMaster::inGameMinute)
        .Field("dayCount", &TaskMaster::dayCount)
        .Field("budgetSpent", &TaskMaster::budgetSpent)
        .Field("framesPerInGameMin", &TaskMaster::framesPerInGameMin).Range(0, 1e5)
        .Field("resetTimeOnStart", &TaskMaster::resetTimeOnStart)
        .Field("cityMap", &TaskMaster::cityMap)
        .Field("venueMap", &TaskMaster::venueMap)
        .Field("checklistButton", &TaskMaster::checklistButton)
        .Field("fastForwardButton", &TaskMaster::fastForwardButton)
        .Field("calmMusic", &TaskMaster::calmMusic)
        .Field("clock", &TaskMaster::clock)
        .Field("panZoomScript", &TaskMaster::panZoomScript)
        .Field("selectedObjects", &TaskMaster::selectedObjects)
        .Field("eventMinutePassed", &TaskMaster::eventMinutePassed)
        .Field("eventDayEnded", &TaskMaster::eventDayEnded)
        .Field("eventGameEnded", &TaskMaster::eventGameEnded)
        .Field("eventConversationSpawned", &TaskMaster::eventConversationSpawned)
        .Field("unassignedTasks", &TaskMaster::unassignedTasks).Range(0, 1e4)
        .Field("unfinishedTasks", &TaskMaster::unfinishedTasks).Range(0, 1e4)
        .Field("isTimerOn", &TaskMaster::isTimerOn)
        .Operation("StartTimer", &TaskMaster::StartTimer)
        .Operation("StopTimer", &TaskMaster::StopTimer)
        .Operation("StartNextDay", &TaskMaster::StartNextDay)
        .Operation("TurnOnCalmMusic", &TaskMaster::TurnOnCalmMusic)
        .Operation("AssignAllTasks", &TaskMaster::AssignAllTasks);
}

// ---- Start and clock step --------------------------------------------------------

void TaskMaster::OnStart()
{
    // Day 0 puts the clock back to scheduling, and clearing done lets conversations already held
    // open again.
    if (resetTimeOnStart) {
        Write(inGameMinute, "inGameMinute", 0.0f);
        Write(dayCount, "dayCount", 0.0f);
        Write(budgetSpent, "budgetSpent", 0.0f);
        for (const Ref<Converstation>& conversation : allConverstaions)
            if (conversation)
                conversation->done = false;
    }
    Show(cityMap, "cityMap");
}

void TaskMaster::OnFixedStep()
{
    // A stopped clock keeps its tick, so a part-counted minute resumes where it was.
    if (!isTimerOn)
        return;
    tick += 1.0f;
    // At 50 the fiftieth step makes a minute; at 0 or 1 every step does.
    if (tick < framesPerInGameMin)
        return;
    MinuteStep();
}

void TaskMaster::MinuteStep()
{
    // Without the minute and the day there is no clock to step.
    if (!inGameMinute || !dayCount) {
        LogFieldFault(!inGameMinute ? "inGameMinute" : "dayCount");
        // Clearing the tick makes the next attempt wait for another full count instead of coming
        // on the next fixed step.
        tick = 0.0f;
        return;
    }
    // Conversations are tested against the minute before it moves on.
    CheckConversations(Read(inGameMinute, "inGameMinute"), Read(dayCount, "dayCount"));
    Write(inGameMinute, "inGameMinute", Read(inGameMinute, "inGameMinute") + 1.0f);
    // Cleared before any day-end response runs, so a day started from one begins with a whole
    // minute to count.
    tick = 0.0f;
    Raise(eventMinutePassed, "eventMinutePassed");

    // Each test reads the shared values afresh: a response above may have changed them.
    if (Read(dayCount, "dayCount") == 1.0f && Read(inGameMinute, "inGameMinute") > day1EndMinute)
        EndDay("Day 1 completed. Start next day?");
    // If the response to day 1's end called StartNextDay, this test already sees day 2 and its
    // start minute.
    if (Read(dayCount, "dayCount") == 2.0f && Read(inGameMinute, "inGameMinute") > day2EndMinute)
        EndDay("Day 2 completed. Start next day?");
    if (Read(dayCount, "dayCount") == 3.0f) {
        // Kept in a registered field as well as tested here. With no tasks listed the count is 0
        // and day 3 ends at its first minute step.
        unfinishedTasks = CountTasksNotIn(TASK_STATUS::Finished);
        if (unfinishedTasks == 0)
            EndDay("Day 3 completed. Check you result?");
        if (Read(inGameMinute, "inGameMinute") > day3EndMinute)
            EndDay("Day 3 completed. Check you result?");
    }
    if (Read(dayCount, "dayCount") == 0.0f) {
        // Scheduling holds the clock still: minute 0 becomes 1, the event is raised at 1, and this
        // puts it back to 0. The day therefore ends by the tasks' status, not by time.
        Write(inGameMinute, "inGameMinute", Read(inGameMinute, "inGameMinute") - 1.0f);
        unassignedTasks = CountTasksNotIn(TASK_STATUS::Assigned);
        if (unassignedTasks == 0)
            EndDay("Scehduling Completed. Lets begin Durgapuja!");
    }
}

void TaskMaster::CheckConversations(float minute, float day)
{
    for (const Ref<Converstation>& ref : allConverstaions) {
        Converstation* conversation = ref.Get();
        if (!conversation || conversation->done || static_cast<float>(conversation->day) != day)
            continue;
        // Minutes run on across days, counted from the start of day 0. A conversation on day 1 at
        // 10:30 has hours = 34, opens = 2070 and closes = 2130; both ends are excluded, so it can
        // start from 2071 to 2129.
        const float hours = day * 24.0f + static_cast<float>(conversation->hour);
        const float opens = hours * 60.0f + static_cast<float>(conversation->min);
        const float closes = (hours + 1.0f) * 60.0f + static_cast<float>(conversation->min);
        if (!(minute > opens && minute < closes))
            continue;
        // Marked before the event goes out, so later steps pass over it even though its hour is
        // still open.
        conversation->done = true;
        if (selectedObjects)
            selectedObjects->selctedConversation = conversation;
        else
            LogFieldFault("selectedObjects");
        Log::Write("Spawning conversation for " + conversation->inkelKnotName);
        // Set before the event is raised, so its responses find the conversation and this flag
        // already in place.
        if (selectedObjects)
            selectedObjects->isGoofup = false;
        Raise(eventConversationSpawned, "eventConversationSpawned");
        // One conversation a minute step: another with an overlapping hour waits for a later step,
        // and is missed if its hour closes first.
        return;
    }
}

// Neither stops the timer nor changes the day; that is left to the event's responses. The message
// is stored first so they can read it.
void TaskMaster::EndDay(const char* message)
{
    SetMessage(message);
    Raise(eventDayEnded, "eventDayEnded");
}

// ---- Operations ----------------------------------------------------------------

void TaskMaster::StartTimer()
{
    Log::Write("Start Timer Called");
    isTimerOn = true;
}

void TaskMaster::StopTimer()
{
    Log::Write("Stop Timer Called");
    isTimerOn = false;
}

// Chooses by the day that is ending. The comparisons are exact, so a day other than 0, 1, 2 or 3
// does nothing.
void TaskMaster::StartNextDay()
{
    const float day = Read(dayCount, "dayCount");
    if (day == 0.0f)
        StartDay1();
    else if (day == 1.0f)
        StartDay2();
    else if (day == 2.0f)
        StartDay3();
    else if (day == 3.0f)
        EndGame();
}

void TaskMaster::TurnOnCalmMusic()
{
    // Calm music can be turned on during scheduling and is ignored on later days.
    if (Read(dayCount, "dayCount") != 0.0f)
        return;
    Show(calmMusic, "calmMusic");
}

void TaskMaster::AssignAllTasks()
{
    // Without the volunteer the tasks are still marked assigned: the scheduling
    // day ends on the status alone and would otherwise never end.
    if (!defaultVoulenteer)
        LogFieldFault("defaultVoulenteer");
    for (const Ref<Task>& ref : allTasks) {
        Task* task = ref.Get();
        if (!task)
            continue;
        if (defaultVoulenteer)
            task->assignedVolunteers.push_back(defaultVoulenteer);
        // Overwrites whatever status the task had. With every task marked, the next scheduling
        // minute step counts 0 unassigned and ends the day.
        task->currentStatus = TASK_STATUS::Assigned;
    }
}

// ---- Day starts ------------------------------------------------------------------

void TaskMaster::StartDay1()
{
    Log::Write("Day 1 Started");
    Write(dayCount, "dayCount", 1.0f);
    Show(venueMap, "venueMap");
    // The minute jumps straight to the day's start; scheduling had held it still.
    Write(inGameMinute, "inGameMinute", day1StartMinute);
    if (panZoomScript)
        panZoomScript->Enable();
    else
        LogFieldFault("panZoomScript");
    Show(checklistButton, "checklistButton");
    // The toggle is switched off before its button is hidden, as the player cannot reach it
    // afterwards. A button without a Toggle is still hidden.
    if (SceneObject* button = fastForwardButton.Get()) {
        if (Toggle* toggle = button->GetComponent<Toggle>())
            toggle->SetIsOn(false);
        else
            LogFieldFault("fastForwardButton", "has no Toggle");
        button->Hide();
    } else {
        LogFieldFault("fastForwardButton");
    }
    StartTimer();
}

// The map, panning and buttons were set up by StartDay1, so the later days change just the day,
// the minute and the timer.
void TaskMaster::StartDay2()
{
    Log::Write("Day 2 Started");
    Write(dayCount, "dayCount", 2.0f);
    Write(inGameMinute, "inGameMinute", day2StartMinute);
    StartTimer();
}

void TaskMaster::StartDay3()
{
    Log::Write("Day 3 Started");
    Write(dayCount, "dayCount", 3.0f);
    Write(inGameMinute, "inGameMinute", day3StartMinute);
    StartTimer();
}

// Leaves the day at 3 and the timer as it was; what follows is up to the event's responses.
void TaskMaster::EndGame()
{
    Log::Write("Game Ended");
    Raise(eventGameEnded, "eventGameEnded");
}

// ---- Helpers ---------------------------------------------------------------------

std::int32_t TaskMaster::CountTasksNotIn(TASK_STATUS status) const
{
    // Unset entries are not counted. For Assigned, a list holding one Assigned task, one Finished
    // task and one unset entry gives 1: any other status counts, even a later one.
    std::int32_t count = 0;
    for (const Ref<Task>& task : allTasks)
        if (task && task->currentStatus != status)
            ++count;
    return count;
}

// The fallback of 0 is also the scheduling day's number, so a caller that must tell the two apart
// tests the reference first, as MinuteStep does.
float TaskMaster::Read(const Ref<FloatVarriable>& variable, const char* field) const
{
    if (variable)
        return variable->Value;
    LogFieldFault(field);
    return 0.0f;
}

// Const because it changes the shared record and not this component; other holders of the record
// see the new value.
void TaskMaster::Write(const Ref<FloatVarriable>& variable, const char* field, float value) const
{
    if (variable)
        variable->Value = value;
    else
        LogFieldFault(field);
}

void TaskMaster::Raise(const Ref<TGameEvent>& event, const char* field) const
{
    if (event)
        event->Raise();
    else
        LogFieldFault(field);
}

void TaskMaster::Show(const Ref<SceneObject>& object, const char* field) const
{
    if (object)
        object->Show();
    else
        LogFieldFault(field);
}

void TaskMaster::SetMessage(const char* message) const
{
    if (selectedObjects)
        selectedObjects->msgToPlayer = message;
    else
        LogFieldFault("selectedObjects");
}

} // namespace pandal
