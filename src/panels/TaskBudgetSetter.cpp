/*
 * Lets the player pick a task budget on a slider and commits it together with a volunteer.
 * OpenTaskBudgetPanel sets the slider's range, UpdateBudget rewrites both labels for the value it
 * is given, and AssignVoulentter reads the slider itself, writes to the task and the volunteer,
 * raises the event and hides the panel. Until that last step no task is changed, so closing the
 * panel drops the choice.
 */
#include "panels/TaskBudgetSetter.h"

#include "panels/PanelKit.h"
#include "platform/NumberFormat.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace pandal {

PANDAL_REGISTER(TaskBudgetSetter, Component)
{
    type.Field("selectedObjects", &TaskBudgetSetter::selectedObjects)
        .Field("budgetText", &TaskBudgetSetter::budgetText)
        .Field("budgetSlider", &TaskBudgetSetter::budgetSlider)
        .Field("newVouleneerAssigned", &TaskBudgetSetter::newVouleneerAssigned)
        .Field("totalBudget", &TaskBudgetSetter::totalBudget)
        .Field("leftText", &TaskBudgetSetter::leftText)
        .Field("budgetSpent", &TaskBudgetSetter::budgetSpent)
        .Field("allTasks", &TaskBudgetSetter::allTasks)
        .Operation("OpenTaskBudgetPanel", &TaskBudgetSetter::OpenTaskBudgetPanel)
        .Operation("UpdateBudget", &TaskBudgetSetter::UpdateBudget)
        .Operation("AssignVoulentter", &TaskBudgetSetter::AssignVoulentter)
        .Operation("CloseTaskBudgetPanel", &TaskBudgetSetter::CloseTaskBudgetPanel);
}

void TaskBudgetSetter::OpenTaskBudgetPanel()
{
    panelkit::ShowPanel(*this);
    Slider* slider = budgetSlider.Get();
    if (!slider) {
        LogFieldFault("budgetSlider");
        return;
    }
    // The value is left to the slider: it keeps its place, brought into the new range.
    slider->SetMinValue(minimumBudget);
    // Without a total budget the slider keeps the maximum it had, and the panel still opens.
    if (totalBudget)
        slider->SetMaxValue(totalBudget->Value);
    else
        LogFieldFault("totalBudget");
    slider->SetWholeNumbers(true);
    // The slider may stand where it stood before, so the money left is written here rather than
    // waiting for a change of value; the selected task or the spending may differ since the last
    // opening.
    WriteLeft(slider->value);
}

void TaskBudgetSetter::UpdateBudget(float value)
{
    panelkit::Write(*this, budgetText, "budgetText", "Budget : " + FormatNumber(value));
    WriteLeft(value);
}

void TaskBudgetSetter::WriteLeft(float value)
{
    Text* label = leftText.Get();
    if (!label || !totalBudget)
        return;
    const Task* selected = selectedObjects ? selectedObjects->selectedTask.Get() : nullptr;
    // A missing budgetSpent counts as nothing spent.
    float left = totalBudget->Value - (budgetSpent ? budgetSpent->Value : 0.0f) - value;
    // The selected task's old allocation is skipped because the slider's value stands in for it.
    // With a total of 1000, 200 spent, the slider at 150 and other tasks at 100 and 50, 500 is
    // left. With no task selected, every listed allocation is taken off.
    for (const Ref<Task>& ref : allTasks)
        if (const Task* task = ref.Get(); task && task != selected)
            left -= task->budgetAllocated;
    label->SetText("€" + FormatNumber(left) + " left after all task budgets");
}

void TaskBudgetSetter::AssignVoulentter()
{
    Task* task = selectedObjects ? selectedObjects->selectedTask.Get() : nullptr;
    Volunteer* volunteer = selectedObjects ? selectedObjects->selectedVolunteer.Get() : nullptr;
    const Slider* slider = budgetSlider.Get();
    // All three are needed before the first write, so a volunteer is never made busy without being
    // put on a task.
    if (!task || !volunteer || !slider) {
        LogFieldFault(!selectedObjects ? "selectedObjects"
                      : !task          ? "selectedObjects.selectedTask"
                      : !volunteer     ? "selectedObjects.selectedVolunteer"
                                       : "budgetSlider");
        return;
    }
    task->assignedVolunteers.emplace_back(volunteer);
    task->budgetAllocated = slider->value;
    volunteer->myCurrentStatus = STAFF_STATUS::Busy;
    // Raised once the task and the volunteer hold their new values, so listeners can read them. A
    // missing event is logged, and the panel still closes.
    if (newVouleneerAssigned)
        newVouleneerAssigned->Raise();
    else
        LogFieldFault("newVouleneerAssigned");
    CloseTaskBudgetPanel();
}

void TaskBudgetSetter::CloseTaskBudgetPanel() { panelkit::HidePanel(*this); }

} // namespace pandal
