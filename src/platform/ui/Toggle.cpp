/*
 * Flips an on/off state, shows or hides its mark, and keeps in step with an optional group. Clicks
 * and code both go through SetIsOn, which asks the group before switching off and tells it after
 * switching on. The toggle's own responses run last, when the others are already off.
 */
#include "platform/ui/Toggle.h"

#include "platform/SceneObject.h"
#include "platform/ui/ToggleGroup.h"

namespace pandal {

PANDAL_REGISTER(Toggle, Selectable)
{
    type.Field("isOn", &Toggle::isOn)
        .Field("graphic", &Toggle::graphic)
        .Field("group", &Toggle::group)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Operation("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::SetIsOn(bool value)
{
    if (isOn == value)
        return;
    ToggleGroup* members = group.Get();
    // A group that is not running imposes no rule and hears of no change.
    if (members && !members->IsActiveAndEnabled())
        members = nullptr;
    if (!value && members && !members->allowSwitchOff && IsActiveAndEnabled() && !members->AnyTogglesOn(this))
        return;
    // Set before the group is told: the others ask AnyTogglesOn as they switch off, and must find
    // this one on or they would be refused.
    isOn = value;
    ShowGraphic();
    if (value && members)
        members->NotifyToggleOn(*this);
    onValueChanged.Run(Argument::FromBool(value));
}

void Toggle::OnCreate()
{
    Selectable::OnCreate();
    ShowGraphic();
}

// Again before the first frame, for a graphic wired after creation.
void Toggle::OnStart() { ShowGraphic(); }

void Toggle::OnPointerClick(const PointerEvent& event)
{
    (void)event;
    if (!IsInteractable())
        return;
    AnnounceClick();
    SetIsOn(!isOn);
}

void Toggle::ShowGraphic()
{
    if (SceneObject* mark = graphic.Get())
        mark->SetActive(isOn);
}

} // namespace pandal
