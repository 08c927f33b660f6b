/*
 * Decides which ink knot plays, in which presenter, and which character on the map offers it.
 * SpawnConversation, ShowGoofupLocation and ShowStarMarker mark characters;
 * StartRegularConversation clears the marks and picks a knot from the current state. The remaining
 * starters play a knot in inkObject at once. Nearly all of them work from selectedObjects, so the
 * goof-up, conversation or volunteer must be selected before the operation runs.
 */
#include "dialogue/ConversationManager.h"

#include "dialogue/InkWrapper.h"
#include "dialogue/InkWrapperVenue.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace pandal {

PANDAL_REGISTER(ConversationManager, Component)
{
    type.Field("inkObject", &ConversationManager::inkObject)
        .Field("inkObjectVenue", &ConversationManager::inkObjectVenue)
        .Field("selectedObjects", &ConversationManager::selectedObjects)
        .Field("mentor", &ConversationManager::mentor)
        .Field("allCharecters", &ConversationManager::allCharecters)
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

// ---- Starting conversations ----------------------------------------------------

void ConversationManager::Start(InkPresenter* presenter, const char* field, const std::string& knot)
{
    // The field name comes with the pointer so that a missing presenter is logged under the
    // reference that lacks it.
    if (!presenter) {
        LogFieldFault(field);
        return;
    }
    presenter->StartAtKnot(knot);
}

// Logs whichever reference is missing, so callers can return on null without a line of their own.
GoofUp* ConversationManager::SelectedGoofUp()
{
    if (!selectedObjects) {
        LogFieldFault("selectedObjects");
        return nullptr;
    }
    GoofUp* goofUp = selectedObjects->selectedGoofup.Get();
    if (!goofUp)
        LogFieldFault("selectedObjects.selectedGoofup");
    return goofUp;
}

// Compares names, not records, so a second record with the same goofUpName also counts. Without
// carGoofUp the answer is false, and the goof-up is handled like any other: marked on the map and
// played in the venue presenter.
bool ConversationManager::IsCarBreakdown(const GoofUp& goofUp) const
{
    if (!carGoofUp) {
        LogFieldFault("carGoofUp");
        return false;
    }
    return goofUp.goofUpName == carGoofUp->goofUpName;
}

void ConversationManager::SartConversation(std::string knotName)
{
    Start(inkObject.Get(), "inkObject", knotName);
}

void ConversationManager::AskMentor()
{
    if (!selectedObjects) {
        LogFieldFault("selectedObjects");
        return;
    }
    if (!mentor) {
        LogFieldFault("mentor");
        return;
    }
    // Written before the knot starts, because the story's bound functions read selectedVolunteer.
    // The mentor stays selected afterwards.
    selectedObjects->selectedVolunteer = mentor;
    SartConversation("Mentor");
}

void ConversationManager::StartConversationWithSelectedPerson()
{
    Log::Write("Starting Conversation");
    Volunteer* volunteer = selectedObjects ? selectedObjects->selectedVolunteer.Get() : nullptr;
    if (!volunteer) {
        // The same null covers two cases, so the test is repeated to name the reference that is
        // really missing.
        LogFieldFault(selectedObjects ? "selectedObjects.selectedVolunteer" : "selectedObjects");
        return;
    }
    SartConversation(volunteer->taskAssignmentKnot);
}

// Plays the goof-up's opening knot in inkObject directly, without a marker or a walk to a
// character.
void ConversationManager::StartGoofUpManagement()
{
    GoofUp* goofUp = SelectedGoofUp();
    if (!goofUp)
        return;
    Log::Write(goofUp->goofUpName + " happend ");
    SartConversation(goofUp->inkleKnotName);
}

// Picks the first case that holds: an unresolved goof-up, then a current goof-up, then the
// scheduled conversation. With both goofUpNotResolved and isGoofup set, resolveInkleName plays and
// inkleKnotName does not.
void ConversationManager::StartRegularConversation()
{
    // Cleared before any knot starts, so the coming conversation does not begin with a puzzle
    // event left by an earlier one.
    if (InkWrapperVenue* venue = inkObjectVenue.Get())
        venue->targetPuzzleEvent = nullptr;
    // Runs before the checks, so marks and trigger areas are gone even if no conversation can
    // start.
    for (const Ref<Charecter>& character : allCharecters)
        if (character)
            character->Unmark();
    if (!selectedObjects) {
        LogFieldFault("selectedObjects");
        return;
    }
    // The flag is only read here. While it stays set, scheduled conversations are not reached.
    if (goofUpNotResolved) {
        if (GoofUp* goofUp = SelectedGoofUp())
            Start(inkObjectVenue.Get(), "inkObjectVenue", goofUp->resolveInkleName);
        return;
    }
    if (selectedObjects->isGoofup) {
        GoofUp* goofUp = SelectedGoofUp();
        if (!goofUp)
            return;
        // A car breakdown plays in inkObject, in line with ShowGoofupLocation, which puts no
        // marker on the map for one.
        if (IsCarBreakdown(*goofUp))
            SartConversation(goofUp->inkleKnotName);
        else
            Start(inkObjectVenue.Get(), "inkObjectVenue", goofUp->inkleKnotName);
        return;
    }
    Converstation* conversation = selectedObjects->selctedConversation.Get();
    if (!conversation) {
        LogFieldFault("selectedObjects.selctedConversation");
        return;
    }
    Start(inkObjectVenue.Get(), "inkObjectVenue", conversation->inkelKnotName);
}

// ---- Markers ---------------------------------------------------------------------

void ConversationManager::SpawnConversation()
{
    Converstation* conversation = selectedObjects ? selectedObjects->selctedConversation.Get() : nullptr;
    if (!conversation) {
        LogFieldFault(selectedObjects ? "selectedObjects.selctedConversation" : "selectedObjects");
        return;
    }
    // May be null: the loop then logs each character but marks none.
    const Volunteer* target = conversation->targetVolunteer.Get();
    for (const Ref<Charecter>& ref : allCharecters) {
        Charecter* character = ref.Get();
        if (!character)
            continue;
        Log::Write(character->VolunteerName() + " target voulenteer " + (target ? target->volunteerName : ""));
        // Compares the records themselves, so two volunteers with the same name are kept apart.
        // Only the first character that matches is marked.
        if (target && character->charecterData.Get() == target) {
            character->Mark(character->questionMark, "questionMark");
            return;
        }
    }
}

void ConversationManager::ShowGoofupLocation()
{
    GoofUp* goofUp = SelectedGoofUp();
    // The null test must come first, since IsCarBreakdown takes a reference.
    if (!goofUp || IsCarBreakdown(*goofUp))
        return;
    // selectedObjects needs no check of its own here: SelectedGoofUp returns a goof-up only when
    // it is set.
    const Volunteer* volunteer = selectedObjects->selectedVolunteer.Get();
    if (!volunteer) {
        LogFieldFault("selectedObjects.selectedVolunteer");
        return;
    }
    // There is no early exit, so each character that carries this volunteer gets the mark.
    for (const Ref<Charecter>& character : allCharecters)
        if (character && character->charecterData.Get() == volunteer)
            character->Mark(character->exclamationMark, "exclamationMark");
}

void ConversationManager::DisableStatueBringer()
{
    const Volunteer* volunteer = selectedObjects ? selectedObjects->selectedVolunteer.Get() : nullptr;
    if (!volunteer) {
        LogFieldFault(selectedObjects ? "selectedObjects.selectedVolunteer" : "selectedObjects");
        return;
    }
    for (const Ref<Charecter>& character : allCharecters) {
        if (character && character->charecterData.Get() == volunteer) {
            // Hides the character's whole scene object, not just its markers as Unmark does.
            character->Owner().Hide();
            return;
        }
    }
}

// Finds characters by the volunteer's name, unlike the other markers, which compare records. Each
// match is marked, and if several match, the last one stays selected.
void ConversationManager::ShowStarMarker(std::string npcName)
{
    for (const Ref<Charecter>& ref : allCharecters) {
        Charecter* character = ref.Get();
        if (!character)
            continue;
        const std::string name = character->VolunteerName();
        Log::Write(name + " star marking " + npcName);
        // VolunteerName gives "" for a character without data, which would equal an empty npcName;
        // the first test rules that out.
        if (!character->charecterData || name != npcName)
            continue;
        // Selects the volunteer for the conversation to come. If selectedObjects is missing, that
        // is logged and the star still appears.
        if (selectedObjects)
            selectedObjects->selectedVolunteer = character->charecterData;
        else
            LogFieldFault("selectedObjects");
        character->Mark(character->starMark, "starMark");
    }
}

} // namespace pandal
