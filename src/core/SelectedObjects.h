#pragma once
// What the player or the simulation is dealing with right now, the message
// for the player, and the reward and punishment lines of the result screen.
#include <string>
#include <vector>

#include "core/Records.h"

namespace pandal {

class SelectedObjects final : public Asset {
    PANDAL_TYPE(SelectedObjects)
    Ref<Task> selectedTask;
    Ref<Volunteer> selectedVolunteer;
    Ref<Vendor> selectedVendor;
    Ref<GoofUp> selectedGoofup;
    Ref<Converstation> selctedConversation;
    std::vector<std::string> rewards;
    std::vector<std::string> punishments;
    std::string msgToPlayer;
    bool isGoofup = false;
};

} // namespace pandal
