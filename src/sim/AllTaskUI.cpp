/*
 * Prepares the task list when the component starts. The clock's task list and the player's rewards
 * and punishments are emptied first, then each usable row has its task reset if asked, registered
 * with the clock and passed to the row's SetupUI. A missing reference is logged and the rest of
 * the work goes on.
 */
#include "sim/AllTaskUI.h"

#include "sim/TaskMaster.h"
#include "sim/TaskUIListItem.h"
#include "platform/ui/Text.h"

namespace pandal {

PANDAL_REGISTER(AllTaskUI, Component)
{
    type.Field("taskItemsList", &AllTaskUI::taskItemsList)
        .Field("resetTasksAtStart", &AllTaskUI::resetTasksAtStart)
        .Field("taskMaster", &AllTaskUI::taskMaster)
        .Field("selectedOBjects", &AllTaskUI::selectedOBjects)
        .Field("taskTitlePannel", &AllTaskUI::taskTitlePannel)
        .Field("textTaskName", &AllTaskUI::textTaskName)
        .Field("textCUrrentEventName", &AllTaskUI::textCUrrentEventName)
        .Field("conversationMangerScript", &AllTaskUI::conversationMangerScript)
        .Field("taskMasterObject", &AllTaskUI::taskMasterObject)
        .Field("taskListItemObject", &AllTaskUI::taskListItemObject)
        .Field("taskListParent", &AllTaskUI::taskListParent);
}

void AllTaskUI::OnStart()
{
    // Must happen before the loop below, which refills the list in row order. A task shared by two
    // rows is added twice.
    if (taskMaster)
        taskMaster->allTasks.clear();
    else
        LogFieldFault("taskMaster");
    if (selectedOBjects) {
        selectedOBjects->punishments.clear();
        selectedOBjects->rewards.clear();
    } else {
        LogFieldFault("selectedOBjects");
    }
    for (const Ref<TaskUIListItem>& ref : taskItemsList) {
        TaskUIListItem* row = ref.Get();
        if (!row) {
            LogFieldFault("taskItemsList", "has an empty entry");
            continue;
        }
        Task* task = row->targetTask.Get();
        if (!task) {
            // Logged on the row, since the missing field is the row's own.
            row->LogFieldFault("targetTask");
            continue;
        }
        if (resetTasksAtStart)
            task->ResetTask();
        if (taskMaster)
            taskMaster->allTasks.emplace_back(task);
        row->SetupUI(task);
    }
}

} // namespace pandal
