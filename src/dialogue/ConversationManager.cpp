#include "dialogue/ConversationManager.h"

#include "platform/Log.h"

namespace pandal {

PANDAL_REGISTER(ConversationManager, Component)
{
    type.Field("selectedObjects", &ConversationManager::selectedObjects)
        .Field("mentor", &ConversationManager::mentor)
        .Field("carGoofUp", &ConversationManager::carGoofUp)
        .Field("goofUpNotResolved", &ConversationManager::goofUpNotResolved)
        .Operation("SartConversation", &ConversationManager::SartConversation)
        .Operation("AskMentor", &ConversationManager::AskMentor)
        .Operation("StartConversationWithSelectedPerson", &ConversationManager::StartConversationWithSelectedPerson)
        .Operation("StartGoofUpManagement", &ConversationManager::StartGoofUpManagement)
        .Operation("SpawnConversation", &ConversationManager::SpawnConversation)
        .Operation("StartRegularConversation", &ConversationManager::StartRegularConversation)
        .Operation("ShowGoofupLocation", &ConversationManager::ShowGoofupLocation)
        .Operation("DisableStatueBringer", &ConversationManager::DisableStatueBringer)
        .Operation("ShowStarMarker", &ConversationManager::ShowStarMarker);
}

void ConversationManager::SartConversation(std::string knotName) { (void)knotName; }

void ConversationManager::AskMentor()
{
    if (!selectedObjects) {
        LogFieldFault("selectedObjects");
        return;
    }
    selectedObjects->selectedVolunteer = mentor;
    SartConversation("Mentor");
}

void ConversationManager::StartConversationWithSelectedPerson() { Log::Write("Starting Conversation"); }

void ConversationManager::StartGoofUpManagement()
{
    GoofUp* goofUp = selectedObjects ? selectedObjects->selectedGoofup.Get() : nullptr;
    if (!goofUp) {
        LogFieldFault(selectedObjects ? "selectedObjects.selectedGoofup" : "selectedObjects");
        return;
    }
    Log::Write(goofUp->goofUpName + " happend ");
}

void ConversationManager::SpawnConversation() {}
void ConversationManager::StartRegularConversation() {}
void ConversationManager::ShowGoofupLocation() {}
void ConversationManager::DisableStatueBringer() {}
void ConversationManager::ShowStarMarker(std::string npcName) { (void)npcName; }

} // namespace pandal
