#pragma once
// One volunteer row: portrait, name, description, three ratings, status and
// expertise icons, filled before the first frame. Every frame it rewrites the
// status and, while a task is selected, offers either the assign button or
// the unassign button, by whether the volunteer is on that task. Nothing else
// decides who may be assigned: a busy or sick volunteer is offered all the same.
#include "core/Records.h"
#include "core/SelectedObjects.h"
#include "core/TGameEvent.h"
#include "platform/Component.h"
#include "platform/Reflect.h"

namespace pandal {

class Button;
class Image;
class Text;

class VolunteerListItemUI final : public Component {
    PANDAL_TYPE(VolunteerListItemUI)

    Ref<Volunteer> targetVolunteer;
    Ref<SelectedObjects> selectedObjects;
    Ref<TGameEvent> openTaskBugetSetPanel;
    Ref<TGameEvent> voulneteerUnassigned;
    Ref<Image> iconImage;
    Ref<Text> vendorName; // the volunteer's name
    Ref<Text> description;
    Ref<Text> artistic;
    Ref<Text> hardworking;
    Ref<Text> cleverness;
    Ref<Text> status;
    Ref<Button> assignButton;
    Ref<Button> unassingButton;
    Ref<SceneObject> MUSIC;
    Ref<SceneObject> TRADITION;
    Ref<SceneObject> DECORATION;
    Ref<SceneObject> MANAGEMENT;
    Ref<SceneObject> FOOD;
    Ref<SceneObject> CULTURE;

    void SetupUI(Ref<Volunteer> volunteer);
    void UpdateUI();
    void Selected();
    void InitiateAssignVolunteer();
    void UnassignVolunteer();

    void OnStart() override;
    void OnFrame() override;

private:
    void WriteStatus(const Volunteer& volunteer);
    void SwitchButtons(bool onTask);

    bool loggedFrameFault = false;
};

} // namespace pandal
