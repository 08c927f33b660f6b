#pragma once
// Toggles that share a group are exclusive: switching one on switches the
// others off (each running its own responses). Unless switching off is
// allowed, the last toggle on stays on: a click on it does nothing, and
// setting it off from code is refused.
#include "platform/Component.h"
#include "platform/Reflect.h"

namespace pandal {

class Toggle;

class ToggleGroup : public Component {
    PANDAL_TYPE(ToggleGroup)

    bool allowSwitchOff = false;

    // Whether a running member, other than the one named, is on.
    bool AnyTogglesOn(const Toggle* besides = nullptr) const;
    void SetAllTogglesOff();
    // Called by a member that has just switched on.
    void NotifyToggleOn(Toggle& toggle);
};

} // namespace pandal
