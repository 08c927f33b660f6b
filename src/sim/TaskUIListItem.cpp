/*
 * Shows one task as a list row and moves that task through its statuses. SetupUI binds the task
 * and, through ShowDate, writes the start time that SetStatus compares with the shared minute, so
 * it belongs before the first evaluation. UpdateUI then calls SetStatus, which can begin the task
 * through ShowTaskName, run the goof-up checks or end the task in FinishTask, and afterwards shows
 * the outcome as text and colour. The status lives in the shared Task record, so a halt from a
 * goof-up or a resumption from ShowStaffs steers the next evaluation. The row's own flags keep its
 * beginning and its timed animation from repeating.
 */
#include "sim/TaskUIListItem.h"

#include <cmath>
#include <string>

#include "platform/Log.h"
#include "platform/NumberFormat.h"
#include "platform/SceneObject.h"
#include "platform/anim/Timeline.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "sim/AllTaskUI.h"
#include "sim/TaskMaster.h"

namespace pandal {

PANDAL_REGISTER(TaskUIListItem, Component)
{
    type.State("tick", &TaskUIListItem::tick).State("tick2", &TaskUIListItem::tick2).State("started", &TaskUIListItem::started);

    // With day, hour and min inside these ranges, CheckAnimationTime computes at most (30 * 24 +
    // 23) * 60 + 59 = 44639 minutes, which a float holds exactly.
    type.Field("targetTask", &TaskUIListItem::targetTask)
        .Field("selectObjects", &TaskUIListItem::selectObjects)
        .Field("inGameMinute", &TaskUIListItem::inGameMinute)
        .Field("iconImage", &TaskUIListItem::iconImage)
        .Field("bgImage", &TaskUIListItem::bgImage)
        .Field("taskName", &TaskUIListItem::taskName)
        .Field("description", &TaskUIListItem::description)
        .Field("allocatedBudget", &TaskUIListItem::allocatedBudget)
        .Field("status", &TaskUIListItem::status)
        .Field("date", &TaskUIListItem::date)
        .Field("VolunteerButton", &TaskUIListItem::VolunteerButton)
        .Field("VendorListButton", &TaskUIListItem::VendorListButton)
        .Field("volunteerIcon", &TaskUIListItem::volunteerIcon)
        .Field("vendorIcon", &TaskUIListItem::vendorIcon)
        .Field("assingmentPanel", &TaskUIListItem::assingmentPanel)
        .Field("targetTaskChanged", &TaskUIListItem::targetTaskChanged)
        .Field("goofUpResolved", &TaskUIListItem::goofUpResolved)
        .Field("taskFinishedEvent", &TaskUIListItem::taskFinishedEvent)
        .Field("disableStatueBringer", &TaskUIListItem::disableStatueBringer)
        .Field("disableList", &TaskUIListItem::disableList)
        .Field("enablesList", &TaskUIListItem::enablesList)
        .Field("timelineOptions", &TaskUIListItem::timelineOptions)
        .Field("animationHandler", &TaskUIListItem::animationHandler)
        .Field("day", &TaskUIListItem::day).Range(0, 30)
        .Field("hour", &TaskUIListItem::hour).Range(0, 23)
        .Field("min", &TaskUIListItem::min).Range(0, 59)
        .Field("eventSounds", &TaskUIListItem::eventSounds)
        .Field("notAssignedColor", &TaskUIListItem::notAssignedColor)
        .Field("assignedColor", &TaskUIListItem::assignedColor)
        .Field("oneTimeColor", &TaskUIListItem::oneTimeColor)
        .Field("finishedColor", &TaskUIListItem::finishedColor)
        .Field("haltedColor", &TaskUIListItem::haltedColor)
        .Field("debugOn", &TaskUIListItem::debugOn)
        .Field("alreadyStarted", &TaskUIListItem::alreadyStarted)
        .Field("animationDone", &TaskUIListItem::animationDone)
        .Field("goofupHappend", &TaskUIListItem::goofupHappend)
        .Field("panditJi", &TaskUIListItem::panditJi)
        .Field("noOfGuests", &TaskUIListItem::noOfGuests)
        .Field("goofUpLocation", &TaskUIListItem::goofUpLocation)
        .Field("mobileNotification", &TaskUIListItem::mobileNotification)
        .Field("goofedUpAllReady", &TaskUIListItem::goofedUpAllReady)
        .Field("dayCount", &TaskUIListItem::dayCount)
        .Field("voluenteerIconPrefab", &TaskUIListItem::voluenteerIconPrefab)
        .Field("workingLocation", &TaskUIListItem::workingLocation)
        .Field("isLoop", &TaskUIListItem::isLoop)
        .Operation("SetupUI", &TaskUIListItem::SetupUI)
        .Operation("UpdateUI", &TaskUIListItem::UpdateUI)
        .Operation("SetStatus", &TaskUIListItem::SetStatus)
        .Operation("ShowDate", &TaskUIListItem::ShowDate)
        .Operation("ShowStaffs", &TaskUIListItem::ShowStaffs)
        .Operation("ShowStaffsIfSelected", &TaskUIListItem::ShowStaffsIfSelected)
        .Operation("CheckAnimationTime", &TaskUIListItem::CheckAnimationTime)
        .Operation("ShowTaskName", &TaskUIListItem::ShowTaskName)
        .Operation("FinishTask", &TaskUIListItem::FinishTask)
        .Operation("VolunteerEffectProgress", &TaskUIListItem::VolunteerEffectProgress)
        .Operation("VendorEffectProgress", &TaskUIListItem::VendorEffectProgress)
        .Operation("Selected", &TaskUIListItem::Selected)
        .Operation("OpenClosePopup", &TaskUIListItem::OpenClosePopup)
        .Operation("DoneManaging", &TaskUIListItem::DoneManaging)
        .Operation("CheckAndDisableGoofupMarker", &TaskUIListItem::CheckAndDisableGoofupMarker);
}

// ---- Setup and staff -------------------------------------------------------------

void TaskUIListItem::SetupUI(Ref<Task> _task)
{
    // Stored before the check, so passing an empty task unbinds the row: the old labels stay on
    // screen, and later evaluations log the missing task and stop.
    targetTask = _task;
    Task* task = targetTask.Get();
    if (!task) {
        LogFieldFault("targetTask");
        return;
    }
    if (Image* icon = iconImage.Get())
        icon->sprite = task->iconImage;
    else
        LogFieldFault("iconImage");
    SetLabel(taskName, "taskName", task->taskName);
    SetLabel(description, "description", task->tastDescription);
    SetLabel(allocatedBudget, "allocatedBudget", "€ " + FormatNumber(task->budgetAllocated));
    SetLabel(status, "status", std::string(EnumName(task->currentStatus)));
    // Needed for more than the label: ShowDate also fills startTime, without which SetStatus would
    // measure the run from whatever the record held before.
    ShowDate();
    ShowStaffs();
}

// Besides the label, this derives startTime in hours counted from the start of day 0, the scale
// SetStatus works in. Fractions are dropped first, so a startDay of 1 and a startHour of 17.5 show
// as 17:00 and give 17 + 1 * 24 = 41.
void TaskUIListItem::ShowDate()
{
    Task* task = targetTask.Get();
    if (!task) {
        LogFieldFault("targetTask");
        return;
    }
    const float startHour = std::trunc(task->startHour);
    const float startDay = std::trunc(task->startDay);
    SetLabel(date, "date", FormatNumber(startHour) + ":00");
    task->startTime = startHour + startDay * 24.0f;
}

// The first volunteer and the first vendor stand for the whole staff. A filled slot trades its
// caption for the icon, an empty one does the reverse. A list whose first entry is an empty
// reference still counts as staffed: its caption is hidden and no icon appears.
void TaskUIListItem::ShowStaffs()
{
    Task* task = targetTask.Get();
    if (!task) {
        LogFieldFault("targetTask");
        return;
    }
    if (!task->assignedVolunteers.empty()) {
        ShowCaption(VolunteerButton, "VolunteerButton", false);
        Volunteer* lead = task->assignedVolunteers.front().Get();
        Log::Write(task->taskName);
        Log::Write(lead ? lead->volunteerName : std::string());
        SetIcon(volunteerIcon, "volunteerIcon", lead ? lead->iconImage.Get() : nullptr);
    } else {
        ShowCaption(VolunteerButton, "VolunteerButton", true);
        SetIcon(volunteerIcon, "volunteerIcon", nullptr);
    }
    if (!task->assignedVendors.empty()) {
        ShowCaption(VendorListButton, "VendorListButton", false);
        Vendor* vendor = task->assignedVendors.front().Get();
        SetIcon(vendorIcon, "vendorIcon", vendor ? vendor->iconImage.Get() : nullptr);
    } else {
        ShowCaption(VendorListButton, "VendorListButton", true);
        SetIcon(vendorIcon, "vendorIcon", nullptr);
    }
    // New staff on a halted task takes it up again.
    if (task->currentStatus == TASK_STATUS::Halted) {
        // The status changes before the event goes out, so whoever reads the task during the raise
        // finds it resumed. This step looks only at the status, not at who was added, so calling
        // ShowStaffs on a halted task's row is enough to lift the halt; broadcasts should go
        // through ShowStaffsIfSelected.
        task->currentStatus = TASK_STATUS::Assigned;
        Raise(goofUpResolved, "goofUpResolved");
    }
}

void TaskUIListItem::ShowStaffsIfSelected()
{
    // Tasks are compared by identity, not by name. The targetTask test keeps a row without a task
    // from matching an empty selection.
    if (selectObjects && targetTask && selectObjects->selectedTask.Get() == targetTask.Get())
        ShowStaffs();
}

// ---- Evaluation ------------------------------------------------------------------

void TaskUIListItem::UpdateUI()
{
    // Runs first so that the label and colour below show the status derived for this minute. It
    // also logs a missing task, which is why the check after it returns silently.
    SetStatus();
    Task* task = targetTask.Get();
    if (!task)
        return;
    SetLabel(allocatedBudget, "allocatedBudget", "€ " + FormatNumber(task->budgetAllocated));
    SetLabel(status, "status", std::string(EnumName(task->currentStatus)));
    switch (task->currentStatus) {
    case TASK_STATUS::Running:
        Paint(oneTimeColor);
        // ScriptedGoofUpCheck adds one to tick in each running evaluation, and SetStatus has
        // already run it by now. With soundsFromCheck at 4, the first three running evaluations
        // are silent and the fourth starts the sounds.
        if (tick >= soundsFromCheck)
            for (const Ref<AudioSource>& ref : eventSounds) {
                AudioSource* sound = ref.Get();
                if (!sound) {
                    LogFieldFault("eventSounds", "has an empty entry");
                    continue;
                }
                // A sound still playing is left alone, since Play on every evaluation would
                // disturb it. One that has run out is started again here, so short clips repeat
                // for as long as the task is evaluated as Running.
                if (sound->IsPlaying())
                    continue;
                sound->Play();
                Log::Write(sound->Owner().name + " playing");
            }
        break;
    // No colour of its own: the background keeps the one painted last.
    case TASK_STATUS::RunningLate:
        break;
    case TASK_STATUS::Halted:
        Paint(haltedColor);
        break;
    case TASK_STATUS::Assigned:
        Paint(assignedColor);
        break;
    case TASK_STATUS::NotAssigned:
        Paint(notAssignedColor);
        break;
    case TASK_STATUS::Finished:
        Paint(finishedColor);
        break;
    }
}

void TaskUIListItem::SetStatus()
{
    Task* task = targetTask.Get();
    if (!task) {
        LogFieldFault("targetTask");
        return;
    }
    if (!inGameMinute) {
        LogFieldFault("inGameMinute");
        return;
    }
    // Finished is final for the evaluation. Without this return, every later minute would pass the
    // end test below and raise the finished event again.
    if (task->currentStatus == TASK_STATUS::Finished)
        return;
    // Placed before the halt check, so the timed animation still starts on schedule while a
    // goof-up holds the task.
    CheckAnimationTime();
    // Tasks of the Volunteer category take no vendor, so their vendor button is hidden.
    if (SceneObject* vendorButton = VendorListButton.Get())
        vendorButton->SetActive(task->serviceType != SERVICE_CATEGORIES::Volunteer);
    else
        LogFieldFault("VendorListButton");
    // A halted task neither runs nor finishes, however late it gets. ShowStaffs and
    // CheckAndDisableGoofupMarker lift the halt; if the end has passed by then, the next
    // evaluation goes straight to FinishTask.
    if (task->currentStatus == TASK_STATUS::Halted)
        return;
    // Volunteer tasks need one volunteer, the other categories a vendor as well. This also turns a
    // Running task back to Assigned for a moment; the window test below sets Running again in the
    // same call.
    if (!task->assignedVolunteers.empty()
        && (task->serviceType == SERVICE_CATEGORIES::Volunteer || !task->assignedVendors.empty()))
        task->currentStatus = TASK_STATUS::Assigned;

    // The shared value is in minutes and the task's times are in hours. With startTime 41 and a
    // running time of 2, end is 43: minutes 2461 to 2519 fall inside the first-hour window, since
    // both of its bounds are exclusive, and minute 2581 is the first whole minute past the end.
    const float h = inGameMinute->Value / 60.0f;
    const float start = task->startTime;
    const float end = start + task->runnintTime;
    if (start < h && h < start + 1.0f) {
        if (h < end) {
            // ShowTaskName sets alreadyStarted itself, so the opening steps happen on the first
            // running evaluation and not on the following ones.
            if (!alreadyStarted)
                ShowTaskName();
            // Must come before VolunteerEffectProgress, which may set Halted; assigning Running
            // afterwards would wipe out the halt.
            task->currentStatus = TASK_STATUS::Running;
            VolunteerEffectProgress(task);
        } else {
            // The run is shorter than the time already past the start; the
            // finishing steps follow below only once the end is behind.
            task->currentStatus = TASK_STATUS::Finished;
        }
    }
    // Tested outside the window, so a task that runs longer than an hour, or whose window the
    // clock jumped over, is finished too.
    if (h > end)
        FinishTask();
    else if (debugOn)
        Log::Write(task->taskName + " time left to finish " + FormatNumber(end - h));
}

// Plays the row's animation once, at a time set on the row and independent of the task's start.
// Day 1, hour 16, min 0 gives (24 + 16) * 60 = 2400, so it starts at the first evaluation after
// minute 2400 and before 2460. The hour of slack means an evaluation need not land on an exact
// minute.
void TaskUIListItem::CheckAnimationTime()
{
    if (animationDone || !inGameMinute)
        return;
    const float minute = inGameMinute->Value;
    const float at = static_cast<float>((day * 24 + hour) * 60 + min);
    if (!(at < minute && minute < at + 60.0f))
        return;
    // Set before the timeline is looked up, so a missing one is logged once and not at every
    // evaluation in the hour.
    animationDone = true;
    Log::Write("Animation starting " + (targetTask ? targetTask->taskName : std::string()));
    if (Timeline* timeline = animationHandler.Get())
        timeline->Play();
    else
        LogFieldFault("animationHandler");
}

// One call is one running evaluation: it moves tick forward through ScriptedGoofUpCheck, so an
// extra call brings both the sounds and the scripted goof-up closer. If the scripted check
// strikes, goofedUpAllReady makes the food check after it return at once.
void TaskUIListItem::VolunteerEffectProgress(Ref<Task> _t)
{
    Task* task = _t.Get();
    if (!task)
        return;
    task->positiveEffectors.clear();
    task->negetiveEffectors.clear();
    ScriptedGoofUpCheck(*task);
    // The food check is what makes the shop order matter: more food than
    // guests earns a reward, too little halts the task.
    if (task->serviceType == SERVICE_CATEGORIES::Food)
        CheckForPlayerGoofup(task);
}

void TaskUIListItem::VendorEffectProgress(Ref<Task> _t) { (void)_t; }

// ---- Beginning and finishing -------------------------------------------------------

void TaskUIListItem::ShowTaskName()
{
    Task* task = targetTask.Get();
    if (!task) {
        LogFieldFault("targetTask");
        return;
    }
    // Set ahead of the steps below, so a missing list or label cannot make the opening repeat at
    // the next evaluation.
    alreadyStarted = true;
    AllTaskUI* list = TaskList();
    if (list) {
        if (SceneObject* strip = list->taskTitlePannel.Get())
            strip->Show();
        else
            list->LogFieldFault("taskTitlePannel");
        if (Text* label = list->textTaskName.Get())
            label->SetText(task->taskName);
        else
            list->LogFieldFault("textTaskName");
        if (Text* label = list->textCUrrentEventName.Get())
            label->SetText(task->taskName);
        else
            list->LogFieldFault("textCUrrentEventName");
    }
    // Hiding comes before showing, so an object named in both lists ends up visible.
    for (const Ref<SceneObject>& object : disableList)
        if (object)
            object->Hide();
    if (task->taskName == statueTaskName) {
        if (Volunteer* lead = LeadVolunteer(*task, "the statue bringer")) {
            // The selection is filled before the event is raised, so that a listener can read from
            // it which volunteer to take off the map. Without a lead volunteer neither happens.
            if (selectObjects)
                selectObjects->selectedVolunteer = lead;
            else
                LogFieldFault("selectObjects");
            Raise(disableStatueBringer, "disableStatueBringer");
        }
    }
    for (const Ref<SceneObject>& object : enablesList)
        if (object)
            object->Show();
    // Its early returns skip only the cut-scene; the clock is stopped below either way.
    PlayOpeningCutScene(*task);
    if (list && list->taskMaster)
        list->taskMaster->StopTimer();
    else if (list)
        list->LogFieldFault("taskMaster");
}

// A single timeline plays whoever leads the task. With two or more, the lead volunteer's name
// picks the entry, so the order of timelineOptions has to match the positions in the table below.
void TaskUIListItem::PlayOpeningCutScene(Task& task)
{
    if (timelineOptions.size() < 2) {
        if (timelineOptions.empty()) {
            LogFieldFault("timelineOptions", "is empty");
            return;
        }
        if (Timeline* timeline = timelineOptions.front().Get())
            timeline->Play();
        else
            LogFieldFault("timelineOptions", "has an empty entry");
        return;
    }
    // Without a lead there is nothing to choose by: the fault is logged, no cut-scene plays and
    // the current selection stays.
    Volunteer* lead = LeadVolunteer(task, "a cut-scene");
    if (!lead)
        return;
    if (selectObjects)
        selectObjects->selectedVolunteer = lead;
    else
        LogFieldFault("selectObjects");
    struct Option {
        const char* volunteerName;
        std::size_t position;
    };
    static constexpr Option options[] = {{"Mrs. Roy", 0}, {"Ayush", 1}, {"Mrs. Sarkar", 2}, {"Mr. De", 3}};
    for (const Option& option : options) {
        if (lead->volunteerName != option.volunteerName)
            continue;
        // The list may be shorter than the table. With two timelines, positions 0 and 1 work,
        // while a lead at position 2 gets a log line instead of a read past the end. A name absent
        // from the table plays nothing and logs nothing.
        if (option.position >= timelineOptions.size()) {
            LogFieldFault("timelineOptions", ("has no option for " + lead->volunteerName).c_str());
            return;
        }
        if (Timeline* timeline = timelineOptions[option.position].Get())
            timeline->Play();
        else
            LogFieldFault("timelineOptions", "has an empty entry");
        return;
    }
}

// Does not check whether the task is already finished; SetStatus does that before calling it. Any
// other caller raises the event again with each call.
void TaskUIListItem::FinishTask()
{
    Task* task = targetTask.Get();
    if (!task) {
        LogFieldFault("targetTask");
        return;
    }
    // Raised while the task still has its previous status, so code reading the status during the
    // raise does not see Finished yet.
    Raise(taskFinishedEvent, "taskFinishedEvent");
    task->currentStatus = TASK_STATUS::Finished;
    Log::Write(task->taskName + " is finished now");
    for (const Ref<AudioSource>& ref : eventSounds) {
        AudioSource* sound = ref.Get();
        // Skipped without a log line, as UpdateUI reports empty entries when it starts the sounds.
        if (!sound)
            continue;
        Log::Write("Stopping " + sound->Owner().name);
        sound->Stop();
    }
}

// ---- Selection -------------------------------------------------------------------

void TaskUIListItem::Selected()
{
    if (!selectObjects) {
        LogFieldFault("selectObjects");
        return;
    }
    // The selection changes before the announcement because ShowStaffsIfSelected, OpenClosePopup
    // and CheckAndDisableGoofupMarker all compare their row's task with it.
    selectObjects->selectedTask = targetTask;
    Raise(targetTaskChanged, "targetTaskChanged");
}

void TaskUIListItem::OpenClosePopup()
{
    SceneObject* panel = assingmentPanel.Get();
    if (!panel) {
        LogFieldFault("assingmentPanel");
        return;
    }
    // Only the selected task's row toggles its panel, so a second call closes it again; on any
    // other row the call just hides the panel. With no selection object the row counts as not
    // selected.
    const bool mine = selectObjects && targetTask && selectObjects->selectedTask.Get() == targetTask.Get();
    if (!mine)
        panel->Hide();
    else
        panel->SetActive(!panel->IsActiveSelf());
}

// ---- Helpers ---------------------------------------------------------------------

AllTaskUI* TaskUIListItem::TaskList() const
{
    // Looked up on each call and possibly null, so callers have to test the result. The fault is
    // logged here and need not be logged again.
    AllTaskUI* list = GetComponentInParent<AllTaskUI>();
    if (!list)
        LogFieldFault("AllTaskUI", "is not among the row's parents");
    return list;
}

// Returns null both for an empty list and for an empty first entry. The need text only completes
// the log line, naming what had to go without a lead.
Volunteer* TaskUIListItem::LeadVolunteer(const Task& task, const char* need) const
{
    Volunteer* lead = task.assignedVolunteers.empty() ? nullptr : task.assignedVolunteers.front().Get();
    if (!lead)
        LogFieldFault("targetTask.assignedVolunteers", (std::string("has no lead volunteer for ") + need).c_str());
    return lead;
}

// An unwired event costs a log line and nothing more; the caller's remaining steps go on.
void TaskUIListItem::Raise(const Ref<TGameEvent>& event, const char* field) const
{
    if (event)
        event->Raise();
    else
        LogFieldFault(field);
}

void TaskUIListItem::SetLabel(const Ref<Text>& label, const char* field, const std::string& value) const
{
    Text* text = label.Get();
    if (!text) {
        LogFieldFault(field);
        return;
    }
    // Same text, same glyphs: skip the change so the layout stays put.
    if (text->text != value)
        text->SetText(value);
}

// Switches the caption text alone. The button object stays as it was, so staff can still be
// changed once the caption has given way to an icon.
void TaskUIListItem::ShowCaption(const Ref<SceneObject>& button, const char* field, bool shown) const
{
    SceneObject* object = button.Get();
    if (!object) {
        LogFieldFault(field);
        return;
    }
    if (Text* caption = object->GetComponentInChildren<Text>(true))
        caption->SetEnabled(shown);
    else
        LogFieldFault(field, "has no caption");
}

void TaskUIListItem::SetIcon(const Ref<Image>& icon, const char* field, Sprite* sprite) const
{
    // No picture leaves the slot behind it showing, not a blank square.
    if (Image* image = icon.Get()) {
        image->sprite = sprite;
        image->SetEnabled(sprite != nullptr);
    } else
        LogFieldFault(field);
}

void TaskUIListItem::Paint(const Color& color) const
{
    if (Image* image = bgImage.Get())
        image->color = color;
    else
        LogFieldFault("bgImage");
}

} // namespace pandal
