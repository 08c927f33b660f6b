/*
 * Shows one line at a time beside the image of whoever speaks, and lets the story steer what
 * follows the conversation. Handlers in BindingList run while a line is produced and leave their
 * results in shared state: targetPuzzleEvent here and goofUpNotResolved on the
 * ConversationManager. HideView reads that state at the end to choose between a puzzle, the
 * goof-up outcome and the plain end event. ChangeSpeaker swaps the player and character images and
 * picks the portrait.
 */
#include "dialogue/InkWrapperVenue.h"

#include "dialogue/ConversationManager.h"
#include "platform/Log.h"

namespace pandal {

PANDAL_REGISTER(InkWrapperVenue, BoundInkPresenter)
{
    type.Field("dialogText", &InkWrapperVenue::dialogText)
        .Field("playerImage", &InkWrapperVenue::playerImage)
        .Field("npcImage", &InkWrapperVenue::npcImage)
        .Field("charecterPotraites", &InkWrapperVenue::charecterPotraites)
        .Field("endCallScreen", &InkWrapperVenue::endCallScreen)
        .Field("converstaionMangerScript", &InkWrapperVenue::converstaionMangerScript)
        .Field("joyStickGroup", &InkWrapperVenue::joyStickGroup)
        .Field("targetPuzzleEvent", &InkWrapperVenue::targetPuzzleEvent)
        .Field("conversationEnded", &InkWrapperVenue::conversationEnded)
        .Field("correctAnswerGiven", &InkWrapperVenue::correctAnswerGiven)
        .Field("openJigsaw", &InkWrapperVenue::openJigsaw)
        .Field("initiatePuzzleDurga", &InkWrapperVenue::initiatePuzzleDurga)
        .Field("initiatePuzzleFestival", &InkWrapperVenue::initiatePuzzleFestival)
        .Field("initiatePuzzleYantra", &InkWrapperVenue::initiatePuzzleYantra)
        .Field("playerScore", &InkWrapperVenue::playerScore)
        .Field("correctSound", &InkWrapperVenue::correctSound)
        .Field("wrongSound", &InkWrapperVenue::wrongSound);
}

namespace {

using Args = std::vector<ink::Value>;
// Unchecked cast, valid only while this binding list serves InkWrapperVenue objects.
InkWrapperVenue& Venue(BoundInkPresenter& self) { return static_cast<InkWrapperVenue&>(self); }

// A story call naming the puzzle the conversation leads on to at its end.
template <Ref<TGameEvent> InkWrapperVenue::*puzzle>
ink::Value LeadsToPuzzle(BoundInkPresenter& self, const Args&)
{
    // Only remembers the event; HideView raises it, so the puzzle does not open over lines still
    // to come. A later call of this kind in the same conversation replaces the earlier choice. If
    // the chosen field is not set, HideView carries on with its other outcomes.
    Venue(self).targetPuzzleEvent = Venue(self).*puzzle;
    return ink::Value{};
}

} // namespace

const std::vector<BoundInkPresenter::Binding>& InkWrapperVenue::BindingList()
{
    // One list for all presenters of this class, so the handlers reach their object through self.
    static const std::vector<Binding> bindings = {
        {"GetItem", [](BoundInkPresenter&, const Args&) { return ink::Value::Int(2); }},
        {"MarkNPC",
         [](BoundInkPresenter& self, const Args& a) {
             // A call without arguments passes an empty name on instead of reading past the end of
             // the list.
             if (ConversationManager* manager = Venue(self).Manager())
                 manager->ShowStarMarker(a.empty() ? std::string() : a[0].ToString());
             return ink::Value{};
         }},
        {"GoofupNotResolved",
         [](BoundInkPresenter& self, const Args&) {
             // The flag lives on the manager, so it outlasts this line. HideView reads it when the
             // selection is a goof-up, and without a manager the call changes nothing.
             if (ConversationManager* manager = Venue(self).Manager())
                 manager->goofUpNotResolved = true;
             return ink::Value{};
         }},
        {"GoofupResolved",
         [](BoundInkPresenter& self, const Args&) {
             if (ConversationManager* manager = Venue(self).Manager())
                 manager->goofUpNotResolved = false;
             return ink::Value{};
         }},
        {"GetSelectedTaskName",
         [](BoundInkPresenter& self, const Args&) { return ink::Value::String(Venue(self).SelectedTaskName()); }},
        {"GetSelectedVoluenteerName",
         [](BoundInkPresenter& self, const Args&) {
             return ink::Value::String(Venue(self).SelectedVolunteerName());
         }},
        {"AssignTask",
         [](BoundInkPresenter& self, const Args&) {
             Venue(self).AssignTask();
             return ink::Value{};
         }},
        {"ResumeWork",
         [](BoundInkPresenter& self, const Args&) {
             InkWrapperVenue& venue = Venue(self);
             // Raised while the story is still inside a line. A listener that starts a knot on
             // this presenter is therefore put off by StartAtKnot to the end of the frame.
             venue.Raise(venue.conversationEnded, "conversationEnded");
             return ink::Value{};
         }},
        {"PayMoney",
         [](BoundInkPresenter& self, const Args& a) {
             Venue(self).PayMoney(Amount(a));
             return ink::Value{};
         }},
        {"AddToScore",
         [](BoundInkPresenter& self, const Args& a) {
             Venue(self).AddToScore(Amount(a));
             return ink::Value{};
         }},
        {"WrongAnswer",
         [](BoundInkPresenter& self, const Args&) {
             InkWrapperVenue& venue = Venue(self);
             // A wrong answer has a sound of its own and leaves the score as it was.
             venue.Play(venue.wrongSound, "wrongSound");
             Log::Write("Wrong Answer Given : ");
             return ink::Value{};
         }},
        {"OpenVoulenteerList",
         [](BoundInkPresenter& self, const Args&) {
             Venue(self).Raise(self.openVoulenteerList, "openVoulenteerList");
             return ink::Value{};
         }},
        {"OpenVendorList",
         [](BoundInkPresenter& self, const Args&) {
             Venue(self).Raise(self.openVendorList, "openVendorList");
             return ink::Value{};
         }},
        {"OpenJigsaw", LeadsToPuzzle<&InkWrapperVenue::openJigsaw>},
        {"InitiatePuzzleDurga", LeadsToPuzzle<&InkWrapperVenue::initiatePuzzleDurga>},
        {"InitiatePuzzleFestival", LeadsToPuzzle<&InkWrapperVenue::initiatePuzzleFestival>},
        {"InitiatePuzzleYantra", LeadsToPuzzle<&InkWrapperVenue::initiatePuzzleYantra>},
    };
    return bindings;
}

void InkWrapperVenue::AddToScore(int amount)
{
    // The score changes before the event goes out, so a listener to correctAnswerGiven reads the
    // new total: 30 with an amount of 10 is already 40. Without a score the sound and the event
    // still happen.
    if (playerScore)
        playerScore->Value += static_cast<float>(amount);
    else
        LogFieldFault("playerScore");
    Play(correctSound, "correctSound");
    Raise(correctAnswerGiven, "correctAnswerGiven");
    Log::Write("Player current score : " + std::to_string(amount));
}

void InkWrapperVenue::Play(const Ref<AudioSource>& sound, const char* field)
{
    if (sound)
        sound->Play();
    else
        LogFieldFault(field);
}

ConversationManager* InkWrapperVenue::Manager()
{
    // Logs the missing field once per call and still returns null, so callers have to test the
    // result.
    if (!converstaionMangerScript)
        LogFieldFault("converstaionMangerScript");
    return converstaionMangerScript.Get();
}

// ---- Showing a line -------------------------------------------------------------

void InkWrapperVenue::ChangeSpeaker(const std::string& speakerName, const std::string& content)
{
    if (speakerName == "Laura") {
        // Exactly one of the two images is meant to show; an image that is not set is skipped by
        // ShowObject.
        ShowObject(playerImage.Get(), true);
        ShowObject(npcImage.Get(), false);
        Append("Laura : " + content, true);
        return;
    }
    Log::Write(speakerName);
    ShowObject(playerImage.Get(), false);
    ShowObject(npcImage.Get(), true);
    Append(speakerName + " : " + content, false);
    // The two lists run in parallel: the speaker at position 2 of portraitSpeakers uses portrait
    // 2. A speaker not listed there keeps the sprite already showing.
    for (size_t i = 0; i < std::size(portraitSpeakers); ++i) {
        if (speakerName != portraitSpeakers[i])
            continue;
        // The portraits come from a field and can be fewer than the names, so the index is checked
        // before it is used.
        if (i >= charecterPotraites.size())
            LogFieldFault("charecterPotraites", ("has no portrait " + std::to_string(i)).c_str());
        else if (npcImage)
            npcImage->sprite = charecterPotraites[i];
        else
            LogFieldFault("npcImage");
        return;
    }
}

// The player flag is not needed, because each line replaces the one before and the images already
// tell who speaks.
void InkWrapperVenue::Append(const std::string& text, bool) { ShowLine(dialogText, text); }

// ---- The end ---------------------------------------------------------------------

void InkWrapperVenue::HideView()
{
    Log::Write("Hide view called ");
    SetPanelShown(false);
    // Read directly and not through Selection, so that a missing selection is logged only in the
    // last branch, where neither a puzzle nor a goof-up decided the end.
    SelectedObjects* selection = selectedObjects.Get();
    // A puzzle takes precedence: when one is set, neither the goof-up outcome nor
    // conversationEnded is raised from here.
    if (targetPuzzleEvent) {
        targetPuzzleEvent->Raise();
    } else if (selection && selection->isGoofup) {
        Log::Write("It was a goofup");
        ConversationManager* manager = Manager();
        // Without a manager the goof-up counts as resolved. While it is unresolved no event goes
        // out and the joystick group is shown again.
        if (manager && manager->goofUpNotResolved) {
            Log::Write("Still not resolved");
            SetGroupShown(joyStickGroup, "joyStickGroup", true);
        } else {
            Log::Write("Now resolved");
            Raise(goofUpResolved, "goofUpResolved");
        }
    } else {
        if (!selection)
            LogFieldFault("selectedObjects");
        Raise(conversationEnded, "conversationEnded");
    }
    // Unlike the chat presenters this one passes a screen, so an "End" tag on the last line opens
    // it.
    ReadEndTags(endCallScreen.Get());
    storyRunning = false;
}

} // namespace pandal
