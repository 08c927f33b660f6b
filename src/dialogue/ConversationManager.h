#pragma once
// Decides which presenter runs which knot, and marks the map characters that
// lead the player to the person to talk to. Every start jumps a presenter's
// story to a knot and refreshes it, so the knot's first line shows at once.
// A start whose selection lacks the record it reads logs one line and does nothing.
#include <string>
#include <vector>

#include "core/Records.h"
#include "core/SelectedObjects.h"
#include "dialogue/Charecter.h"
#include "platform/Component.h"
#include "platform/Reflect.h"

namespace pandal {

class InkPresenter;
class InkWrapper;
class InkWrapperVenue;

class ConversationManager final : public Component {
    PANDAL_TYPE(ConversationManager)

    Ref<InkWrapper> inkObject;
    Ref<InkWrapperVenue> inkObjectVenue;
    Ref<SelectedObjects> selectedObjects;
    Ref<Volunteer> mentor;
    std::vector<Ref<Charecter>> allCharecters;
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

private:
    void Start(InkPresenter* presenter, const char* field, const std::string& knot);
    GoofUp* SelectedGoofUp();
    bool IsCarBreakdown(const GoofUp& goofUp) const;
};

} // namespace pandal
