/*
 * Runs a chat-log conversation between StartStory and EndStory, which show and hide an outer panel
 * group around it. Each line goes into the log and marks one speaker head as talking and the other
 * as silent. A story that finishes by itself goes through HideView alone, so the outer group stays
 * up until EndStory.
 */
#include "dialogue/InkWrapperMentor.h"

#include "platform/Log.h"

namespace pandal {

PANDAL_REGISTER(InkWrapperMentor, InkPresenter)
{
    type.Field("uOutput", &InkWrapperMentor::uOutput)
        .Field("speakerHeads", &InkWrapperMentor::speakerHeads)
        .Field("parentCanvasGroup", &InkWrapperMentor::parentCanvasGroup)
        .Field("fastForward", static_cast<bool InkWrapperMentor::*>(&InkPresenter::fastForward))
        .Operation("SetFastforward", static_cast<void (InkWrapperMentor::*)(bool)>(&InkPresenter::SetFastforward))
        .Operation("StartStory", &InkWrapperMentor::StartStory)
        .Operation("EndStory", &InkWrapperMentor::EndStory);
}

void InkWrapperMentor::StartStory()
{
    // Comes first because this presenter makes no story when it is created. If it fails,
    // RefreshView below finds no story and only logs.
    CreateStory();
    SetGroupShown(parentCanvasGroup, "parentCanvasGroup", true);
    storyRunning = true;
    waitingOnInput = false;
    RefreshView();
}

void InkWrapperMentor::EndStory()
{
    SetGroupShown(parentCanvasGroup, "parentCanvasGroup", false);
    storyRunning = false;
    // Leaves the choice-offering state too: the next start is a fresh story.
    waitingOnInput = false;
    HideView();
}

void InkWrapperMentor::Light(size_t head, bool talking)
{
    // The list is filled from outside and may be short or have gaps; a missing head costs a log
    // line and the chat goes on.
    if (head < speakerHeads.size() && speakerHeads[head])
        speakerHeads[head]->SetTalking(talking);
    else
        LogFieldFault("speakerHeads", ("has no head " + std::to_string(head)).c_str());
}

void InkWrapperMentor::ChangeSpeaker(const std::string& speakerName, const std::string& content)
{
    // A line that begins with ": " has no speaker: it is the player's.
    if (speakerName == "Laura" || speakerName.empty()) {
        // For ": Hello" the speaker is empty and the words are "Hello", so the log shows "Laura :
        // Hello" and head 0 talks.
        Light(1, false);
        Light(0, true);
        Append("Laura : " + content, true);
        return;
    }
    Log::Write(speakerName);
    Append(speakerName + " : " + content, false);
    Light(0, false);
    Light(1, true);
}

void InkWrapperMentor::Append(const std::string& text, bool isPlayer) { AppendToChat(uOutput, text, isPlayer); }

void InkWrapperMentor::HideView() { HideChat(uOutput); }

} // namespace pandal
