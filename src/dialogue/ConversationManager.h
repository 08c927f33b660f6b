#pragma once
// Decides which presenter runs which knot, and marks the map characters that
// lead the player to the person to talk to. Every start jumps a presenter's
// story to a knot and refreshes it, so the knot's first line shows at once.
#include <string>

#include "core/Records.h"
#include "core/SelectedObjects.h"
#include "platform/Component.h"
#include "platform/Reflect.h"

namespace pandal {

class ConversationManager final : public Component {
    PANDAL_TYPE(ConversationManager)

    Ref<SelectedObjects> selectedObjects;
    Ref<Volunteer> mentor;
    Ref<GoofUp> carGoofUp;
    bool goofUpNotResolved = false;

    void SartConversation(std::string knotName);
    void AskMentor();
    void StartConversationWithSelectedPerson();
    void StartGoofUpManagement();
    void SpawnConversation();
    void StartRegularConversation();
    void ShowGoofupLocation();
    void DisableStatueBringer();
    void ShowStarMarker(std::string npcName);
};

} // namespace pandal
