#pragma once
// The notification box's text: the one message the game left for the player
// in the selection context (the clock's day-end question, for one).
#include "core/SelectedObjects.h"
#include "platform/Component.h"
#include "platform/Reflect.h"
#include "platform/ui/Text.h"

namespace pandal {

class Notifications final : public Component {
    PANDAL_TYPE(Notifications)

    Ref<SelectedObjects> selectedObjects;
    Ref<Text> textMsg;

    void ShowNotification();
};

} // namespace pandal
