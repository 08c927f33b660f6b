#pragma once
// The task details panel: opened on the selected task, it shows the task's
// icon, name, description, allocated budget and status, and keeps the budget
// and status current every frame, also while its panel group hides it. Its
// three section fillers (staff cards, challenge icons, effector tags) run
// when the scene calls ShowSections: on opening and whenever staff change.
#include "core/Records.h"
#include "core/SelectedObjects.h"
#include "platform/Component.h"
#include "platform/Prefab.h"
#include "platform/Reflect.h"

namespace pandal {

class Image;
class Text;

class TaskDetailsUI final : public Component {
    PANDAL_TYPE(TaskDetailsUI)

    Ref<SelectedObjects> selectedObjects;
    Ref<Task> targetTask;
    Ref<Image> iconImage;
    Ref<Text> taskName;
    Ref<Text> description;
    Ref<Text> allocatedBudget;
    Ref<Text> status;
    Ref<Prefab> staffUIPrefab;
    Ref<SceneObject> staffsUIParent;
    Ref<SceneObject> MUSIC;
    Ref<SceneObject> TRADITION;
    Ref<SceneObject> DECORATION;
    Ref<SceneObject> MANAGEMENT;
    Ref<SceneObject> FOOD;
    Ref<SceneObject> CULTURE;
    Ref<Prefab> positiveEffectorTag;
    Ref<Prefab> negetiveEffectorTag;
    Ref<SceneObject> effectorTagsParent;

    void ShowTaskDetails();
    // The three section fillers for the task on display.
    void ShowSections();

    void OnFrame() override;

private:
    void ShowStaffs();
    void ShowChallanges();
    void ShowEffectors();
    void WriteBudgetAndStatus();
    void AddStaffCard(Staff* staff, SceneObject& parent);
    void AddEffectorTag(const Ref<Prefab>& tag, const char* field, const std::string& text, SceneObject& parent);

    bool loggedFrameFault = false;
};

} // namespace pandal
