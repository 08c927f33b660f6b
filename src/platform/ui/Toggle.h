#pragma once
// An on/off switch. A click, while it is interactable, flips it. Setting the
// state, by the player or from code, runs the value-changed responses with the
// new state when it changes. The graphic (a check mark) is shown while on.
// In a group (ToggleGroup.h) switching one on switches the others off.
#include "platform/ResponseList.h"
#include "platform/ui/Selectable.h"

namespace pandal {

class SceneObject;
class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
    PANDAL_TYPE(Toggle)

    bool isOn = false;
    Ref<SceneObject> graphic;
    Ref<ToggleGroup> group;
    ResponseList onValueChanged;

    void SetIsOn(bool value);

    void OnCreate() override;
    void OnStart() override;
    void OnPointerClick(const PointerEvent& event) override;

private:
    void ShowGraphic();
};

} // namespace pandal
