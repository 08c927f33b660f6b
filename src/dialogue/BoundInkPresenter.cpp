/*
 * Connects an ink story to the game's records, budget and events. When the base class makes a
 * story it calls InstallBindings, which attaches the budget observer and the external functions
 * that subclasses list in Bindings. AssignTask and PayMoney change the selected records and
 * budgetSpent and raise events. They do not touch the label: the next SyncBudget carries the new
 * amount into the story, and the observer writes it out.
 */
#include "dialogue/BoundInkPresenter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Log.h"

namespace pandal {

PANDAL_REGISTER(BoundInkPresenter, InkPresenter)
{
    type.Field("budgetSpent", &BoundInkPresenter::budgetSpent)
        .Field("totalBudget", &BoundInkPresenter::totalBudget)
        .Field("newVolunteerAssigned", &BoundInkPresenter::newVolunteerAssigned)
        .Field("openVoulenteerList", &BoundInkPresenter::openVoulenteerList)
        .Field("openVendorList", &BoundInkPresenter::openVendorList)
        .Field("goofUpResolved", &BoundInkPresenter::goofUpResolved)
        .Field("budgetText", &BoundInkPresenter::budgetText)
        .Field("fastForward", static_cast<bool BoundInkPresenter::*>(&InkPresenter::fastForward))
        .Operation("SetFastforward", static_cast<void (BoundInkPresenter::*)(bool)>(&InkPresenter::SetFastforward))
        .Operation("SetBudgetUi", &BoundInkPresenter::SetBudgetUi);
}

void BoundInkPresenter::InstallBindings()
{
    // Observers belong to one story object, so this runs again for each story CreateStory makes.
    // Capturing this is sound because the presenter owns the story.
    story->ObserveVariable("totalBudget", [this](const std::string& name, const ink::Value& value) {
        if (value.kind != ink::Value::Kind::Int) {
            LogFieldFault("story", ("sets " + name + " to " + value.ToString() + ", not an integer").c_str());
            return;
        }
        SetBudgetUi(value.intValue);
    });
    for (const Binding& binding : Bindings()) {
        // Copied out of the entry, so the closure holds no reference into the binding list.
        const Function function = binding.function;
        story->BindExternalFunction(
            binding.name,
            [this, function](const std::vector<ink::Value>& arguments) { return function(*this, arguments); },
            false);
    }
}

std::vector<std::string> BoundInkPresenter::BoundFunctionNames() const
{
    std::vector<std::string> names;
    for (const Binding& binding : Bindings())
        names.emplace_back(binding.name);
    return names;
}

void BoundInkPresenter::OnStart()
{
    InkPresenter::OnStart();
    // The story may already hold the amount; the label still has to show it once.
    if (SyncBudget() && story && budgetText) {
        const ink::Value value = story->GetVariable("totalBudget");
        if (value.kind == ink::Value::Kind::Int)
            SetBudgetUi(value.intValue);
    }
}

void BoundInkPresenter::OnFrame()
{
    // Runs before the base frame, so a line advanced by a tap in this frame already reads the
    // current amount.
    SyncBudget();
    InkPresenter::OnFrame();
}

bool BoundInkPresenter::SyncBudget()
{
    if (!totalBudget || !budgetSpent || !story)
        return false;
    // Works in double and rounds to whole units: a total of 1000 with 249.6 spent leaves 750.4,
    // stored as 750.
    const double left = std::round(double(totalBudget->Value) - double(budgetSpent->Value));
    // NaN or infinity has no int value, and converting it would be undefined behaviour.
    if (!std::isfinite(left))
        return false;
    // Clamping keeps the conversion in range: 3000000000 becomes 2147483647.
    const int amount = int(std::clamp(left, double(INT32_MIN), double(INT32_MAX)));
    try {
        const ink::Value held = story->GetVariable("totalBudget");
        // Skips the write when nothing changed, so the story variable is not set again each frame.
        if (held.kind == ink::Value::Kind::Int && held.intValue == amount)
            return true;
        story->SetVariable("totalBudget", ink::Value::Int(amount));
    } catch (const ink::StoryError& e) {
        // A story without the variable keeps its label as it is.
        LogFieldFault("story", e.what());
        // Clearing the reference makes later calls stop at the first check, so the error is logged
        // once and not every frame.
        totalBudget = {};
        return false;
    }
    return true;
}

void BoundInkPresenter::SetBudgetUi(int newValue)
{
    if (!budgetText) {
        LogFieldFault("budgetText");
        return;
    }
    budgetText->SetText("Buget : " + std::to_string(newValue));
}

// Reads the first argument as a whole number: none gives 0, and a float loses its fraction towards
// zero, so 12.9 gives 12.
int BoundInkPresenter::Amount(const std::vector<ink::Value>& arguments)
{
    if (arguments.empty())
        return 0;
    const ink::Value& v = arguments[0];
    return v.kind == ink::Value::Kind::Float ? static_cast<int>(v.floatValue) : v.intValue;
}

Task* BoundInkPresenter::SelectedTask(const char* binding)
{
    SelectedObjects* selection = Selection();
    Task* task = selection ? selection->selectedTask.Get() : nullptr;
    // Selection has already logged a missing selection, so this line is kept for a selection that
    // lacks a task.
    if (selection && !task)
        LogFieldFault("selectedObjects.selectedTask", (std::string("is not set for ") + binding).c_str());
    return task;
}

Volunteer* BoundInkPresenter::SelectedVolunteer(const char* binding)
{
    SelectedObjects* selection = Selection();
    Volunteer* volunteer = selection ? selection->selectedVolunteer.Get() : nullptr;
    if (selection && !volunteer)
        LogFieldFault("selectedObjects.selectedVolunteer", (std::string("is not set for ") + binding).c_str());
    return volunteer;
}

std::string BoundInkPresenter::SelectedTaskName()
{
    Task* task = SelectedTask("GetSelectedTaskName");
    return task ? task->taskName : std::string();
}

std::string BoundInkPresenter::SelectedVolunteerName()
{
    Volunteer* volunteer = SelectedVolunteer("GetSelectedVoluenteerName");
    return volunteer ? volunteer->volunteerName : std::string();
}

void BoundInkPresenter::AssignTask()
{
    Task* task = SelectedTask("AssignTask");
    // The volunteer is looked up only once a task is found, so one call reports one missing
    // record; nothing is changed until both exist.
    Volunteer* volunteer = task ? SelectedVolunteer("AssignTask") : nullptr;
    if (!task || !volunteer)
        return;
    // Only the first slot is filled or replaced; further entries stay as they are.
    if (task->assignedVolunteers.empty())
        task->assignedVolunteers.emplace_back(volunteer);
    else
        task->assignedVolunteers[0] = volunteer;
    task->budgetAllocated = task->budgetSweetSpot;
    if (budgetSpent)
        budgetSpent->Value += task->budgetAllocated;
    else
        LogFieldFault("budgetSpent");
    // Only a halted task counts as a resolved goof-up. The event goes out before the status
    // changes, so its listeners still see Halted.
    if (task->currentStatus == TASK_STATUS::Halted) {
        Raise(goofUpResolved, "goofUpResolved");
        task->currentStatus = TASK_STATUS::Assigned;
    }
    volunteer->myCurrentStatus = STAFF_STATUS::Busy;
    // Raised last, so listeners find the task, the budget and the volunteer's Busy status up to
    // date.
    Raise(newVolunteerAssigned, "newVolunteerAssigned");
}

void BoundInkPresenter::PayMoney(int amount)
{
    Task* task = SelectedTask("PayMoney");
    if (!task)
        return;
    if (budgetSpent)
        budgetSpent->Value += static_cast<float>(amount);
    else
        LogFieldFault("budgetSpent");
    // Set before the event, so listeners see Assigned here, unlike those of the same event in
    // AssignTask.
    task->currentStatus = TASK_STATUS::Assigned;
    Raise(goofUpResolved, "goofUpResolved");
}

void BoundInkPresenter::Raise(const Ref<TGameEvent>& event, const char* field)
{
    if (event)
        event->Raise();
    else
        LogFieldFault(field);
}

} // namespace pandal
