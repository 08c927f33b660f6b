#pragma once
// The task list. Before its first frame it registers its rows' tasks with the
// game clock (resetting them when told to), empties the player's rewards and
// punishments, and has every row fill itself. It also carries what its rows
// use when a task begins: the title strip and its labels, the clock to stop,
// and the conversation manager that takes over a car breakdown. The rows are
// laid out in the scene; the list never creates or removes one.
#include <vector>

#include "core/SelectedObjects.h"
#include "platform/Component.h"
#include "platform/Reflect.h"

namespace pandal {

class TaskMaster;
class TaskUIListItem;
class Text;

class AllTaskUI final : public Component {
    PANDAL_TYPE(AllTaskUI)

    std::vector<Ref<TaskUIListItem>> taskItemsList;
    bool resetTasksAtStart = false;
    Ref<TaskMaster> taskMaster;
    Ref<SelectedObjects> selectedOBjects;
    Ref<SceneObject> taskTitlePannel;
    Ref<Text> textTaskName;
    Ref<Text> textCUrrentEventName;
    // Any component with a StartGoofUpManagement operation, called by name.
    Ref<Component> conversationMangerScript;
    // Carried.
    Ref<SceneObject> taskMasterObject;
    Ref<SceneObject> taskListItemObject;
    Ref<SceneObject> taskListParent;

    void OnStart() override;
};

} // namespace pandal
