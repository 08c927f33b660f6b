/*
 * Copies msgToPlayer into the label at the moment of the call; a missing reference is logged and
 * the label keeps its old text.
 */
#include "hud/Notifications.h"

namespace pandal {

PANDAL_REGISTER(Notifications, Component)
{
    type.Field("selectedObjects", &Notifications::selectedObjects)
        .Field("textMsg", &Notifications::textMsg)
        .Operation("ShowNotification", &Notifications::ShowNotification);
}

void Notifications::ShowNotification()
{
    if (!selectedObjects)
        return LogFieldFault("selectedObjects");
    if (!textMsg)
        return LogFieldFault("textMsg");
    textMsg->SetText(selectedObjects->msgToPlayer);
}

} // namespace pandal
