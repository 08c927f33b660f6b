/*
 * Displays one task, held in targetTask. ShowTaskDetails copies the selected task into it and
 * fills the labels, ShowSections rebuilds the staff cards, challenge icons and effector tags for
 * it, and OnFrame rewrites budget and status. The section fillers and WriteBudgetAndStatus
 * dereference targetTask without a test, so their callers test it first. Since the sections read
 * targetTask and not the selection, ShowTaskDetails has to run before ShowSections when another
 * task is selected.
 */
#include "panels/TaskDetailsUI.h"

#include "panels/AssignedStaffUI.h"
#include "panels/PanelKit.h"
#include "platform/NumberFormat.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace pandal {

PANDAL_REGISTER(TaskDetailsUI, Component)
{
    type.Field("selectedObjects", &TaskDetailsUI::selectedObjects)
        .Field("targetTask", &TaskDetailsUI::targetTask)
        .Field("iconImage", &TaskDetailsUI::iconImage)
        .Field("taskName", &TaskDetailsUI::taskName)
        .Field("description", &TaskDetailsUI::description)
        .Field("allocatedBudget", &TaskDetailsUI::allocatedBudget)
        .Field("status", &TaskDetailsUI::status)
        .Field("staffUIPrefab", &TaskDetailsUI::staffUIPrefab)
        .Field("staffsUIParent", &TaskDetailsUI::staffsUIParent)
        .Field("MUSIC", &TaskDetailsUI::MUSIC)
        .Field("TRADITION", &TaskDetailsUI::TRADITION)
        .Field("DECORATION", &TaskDetailsUI::DECORATION)
        .Field("MANAGEMENT", &TaskDetailsUI::MANAGEMENT)
        .Field("FOOD", &TaskDetailsUI::FOOD)
        .Field("CULTURE", &TaskDetailsUI::CULTURE)
        .Field("positiveEffectorTag", &TaskDetailsUI::positiveEffectorTag)
        .Field("negetiveEffectorTag", &TaskDetailsUI::negetiveEffectorTag)
        .Field("effectorTagsParent", &TaskDetailsUI::effectorTagsParent)
        .Operation("ShowTaskDetails", &TaskDetailsUI::ShowTaskDetails)
        .Operation("ShowSections", &TaskDetailsUI::ShowSections);
}

void TaskDetailsUI::ShowTaskDetails()
{
    panelkit::ShowPanel(*this);
    if (!selectedObjects) {
        LogFieldFault("selectedObjects");
        return;
    }
    // Copied before the test, so an empty selection also clears the task on display and stops the
    // per-frame refresh and ShowSections.
    targetTask = selectedObjects->selectedTask;
    Task* task = targetTask.Get();
    if (!task) {
        LogFieldFault("selectedObjects.selectedTask");
        return;
    }
    panelkit::Picture(*this, iconImage, "iconImage", task->iconImage);
    panelkit::Write(*this, taskName, "taskName", task->taskName);
    panelkit::Write(*this, description, "description", task->tastDescription);
    // Cleared before the first write, so a label that is missing is logged again on each opening.
    loggedFrameFault = false;
    WriteBudgetAndStatus();
}

void TaskDetailsUI::ShowSections()
{
    // Staff change before the panel was ever opened: nothing is on display.
    if (!targetTask)
        return;
    ShowStaffs();
    ShowChallanges();
    ShowEffectors();
}

void TaskDetailsUI::OnFrame()
{
    if (targetTask)
        WriteBudgetAndStatus();
}

void TaskDetailsUI::WriteBudgetAndStatus()
{
    const Task& task = *targetTask;
    // Both labels are written before either result is looked at, so a missing budget label does
    // not hold back the status. If both are missing, only allocatedBudget is named, and the shared
    // flag then silences status until the next opening.
    const bool budgetShown = panelkit::Write(allocatedBudget, FormatNumber(task.budgetAllocated) + "€");
    const bool statusShown = panelkit::Write(status, EnumName(task.currentStatus));
    // Once per opening: the refresh runs every frame.
    if (!budgetShown || !statusShown)
        panelkit::LogOnce(*this, loggedFrameFault, !budgetShown ? "allocatedBudget" : "status");
}

// ---- Section fillers -------------------------------------------------------------

void TaskDetailsUI::ShowStaffs()
{
    SceneObject* parent = staffsUIParent.Get();
    if (!parent) {
        LogFieldFault("staffsUIParent");
        return;
    }
    // Comes after the parent check and before any card is added, so a staff change leaves no old
    // cards beside the new ones.
    panelkit::RemoveChildrenNow(*parent);
    const Task& task = *targetTask;
    for (const Ref<Vendor>& vendor : task.assignedVendors)
        AddStaffCard(vendor.Get(), *parent);
    for (const Ref<Volunteer>& volunteer : task.assignedVolunteers)
        AddStaffCard(volunteer.Get(), *parent);
}

// Takes the base Staff, so vendors and volunteers share one path. An entry that is not set arrives
// as null and is logged, and the caller goes on with the remaining cards.
void TaskDetailsUI::AddStaffCard(Staff* staff, SceneObject& parent)
{
    if (!staff) {
        LogFieldFault("targetTask", "lists a staff member that is not set");
        return;
    }
    SceneObject* card = panelkit::Instantiate(*this, staffUIPrefab, "staffUIPrefab", parent);
    if (!card)
        return;
    AssignedStaffUI* ui = card->GetComponent<AssignedStaffUI>();
    if (!ui) {
        LogFieldFault("staffUIPrefab", "has no AssignedStaffUI");
        return;
    }
    // Set first, because UpdateUI reads the record from this reference.
    ui->targetStaff = staff;
    ui->UpdateUI();
}

void TaskDetailsUI::ShowChallanges()
{
    // Each CHALLANGES value is used as the index into this list, so swapping two entries would
    // light the wrong icon.
    panelkit::ShowChallengeIcons(*this, {&MUSIC, &TRADITION, &DECORATION, &MANAGEMENT, &FOOD, &CULTURE},
                                 targetTask->challanges);
}

void TaskDetailsUI::ShowEffectors()
{
    SceneObject* parent = effectorTagsParent.Get();
    if (!parent) {
        LogFieldFault("effectorTagsParent");
        return;
    }
    panelkit::RemoveChildrenNow(*parent);
    const Task& task = *targetTask;
    for (const std::string& text : task.positiveEffectors)
        AddEffectorTag(positiveEffectorTag, "positiveEffectorTag", text, *parent);
    for (const std::string& text : task.negetiveEffectors)
        AddEffectorTag(negetiveEffectorTag, "negetiveEffectorTag", text, *parent);
}

void TaskDetailsUI::AddEffectorTag(const Ref<Prefab>& tag, const char* field, const std::string& text,
                                   SceneObject& parent)
{
    SceneObject* instance = panelkit::Instantiate(*this, tag, field, parent);
    if (!instance)
        return;
    // The first label among the tag's children, hidden ones included.
    Text* label = nullptr;
    // Asks each child in turn and stops at the first hit; a label on the instance's own object is
    // not considered. The assignment inside the test leaves label null when no child has one.
    for (const auto& child : instance->Children())
        if ((label = child->GetComponentInChildren<Text>(true)))
            break;
    // The instance stays under the parent with whatever the template shows; only the fault is
    // logged.
    if (!label) {
        LogFieldFault(field, "has no text label among its children");
        return;
    }
    label->SetText(text);
}

} // namespace pandal
