#include "platform/ui/Toggle.h"

namespace pandal {

PANDAL_REGISTER(Toggle, Component)
{
    type.Field("isOn", &Toggle::isOn)
        .Field("interactable", &Toggle::interactable)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Operation("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::SetIsOn(bool value)
{
    if (isOn == value)
        return;
    isOn = value;
    onValueChanged.Run(Argument::FromBool(value));
}

} // namespace pandal
