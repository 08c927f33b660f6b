#pragma once
// An on/off switch. Setting the state, by the player or from code, runs the
// value-changed responses with the new state when it changes.
#include "platform/Component.h"
#include "platform/ResponseList.h"

namespace pandal {

class Toggle : public Component {
    PANDAL_TYPE(Toggle)

    bool isOn = false;
    bool interactable = true;
    ResponseList onValueChanged;

    void SetIsOn(bool value);
};

} // namespace pandal
