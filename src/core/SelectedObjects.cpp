/*
 * Registers the record of current selections by field name. ConversationManager picks its knots
 * from the goof-up, the conversation and isGoofup, while the presenters' bound functions act on
 * the task and volunteer; any of these references may be empty.
 */
#include "core/SelectedObjects.h"

namespace pandal {

PANDAL_REGISTER(SelectedObjects, Asset)
{
    type.Field("selectedTask", &SelectedObjects::selectedTask)
        .Field("selectedVolunteer", &SelectedObjects::selectedVolunteer)
        .Field("selectedVendor", &SelectedObjects::selectedVendor)
        .Field("selectedGoofup", &SelectedObjects::selectedGoofup)
        .Field("selctedConversation", &SelectedObjects::selctedConversation)
        .Field("rewards", &SelectedObjects::rewards)
        .Field("punishments", &SelectedObjects::punishments)
        .Field("msgToPlayer", &SelectedObjects::msgToPlayer)
        .Field("isGoofup", &SelectedObjects::isGoofup);
}

} // namespace pandal
