/*
 * Shows story lines in one dialogue box, each led by its speaker's name, and marks the head of
 * whoever is talking. ChangeSpeaker first silences the heads, then shows the line through Append,
 * then finds the new head by the name's position in headSpeakers, which is also its index in
 * speakerHeads. HideView hides the panel, reads the story's end tags and marks the story as no
 * longer running.
 */
#include "dialogue/InkWrapperVideoCall.h"

#include "platform/Log.h"

namespace pandal {

PANDAL_REGISTER(InkWrapperVideoCall, InkPresenter)
{
    type.Field("dialogText", &InkWrapperVideoCall::dialogText)
        .Field("speakerHeads", &InkWrapperVideoCall::speakerHeads)
        .Field("endCallScreen", &InkWrapperVideoCall::endCallScreen);
}

void InkWrapperVideoCall::ChangeSpeaker(const std::string& speakerName, const std::string& content)
{
    for (const Ref<NPCHolderVC>& head : speakerHeads)
        if (head)
            head->SetTalking(false);
    std::string text;
    if (speakerName == "Laura") {
        text = "Laura : " + content;
    } else {
        Log::Write(speakerName);
        text = speakerName + " : " + content;
    }
    Append(text, speakerName == "Laura");
    // "Mr. De" stands at position 4, so speakerHeads[4] starts talking. A name outside the table
    // leaves the heads silent, as they were set above.
    for (size_t i = 0; i < std::size(headSpeakers); ++i) {
        if (speakerName != headSpeakers[i])
            continue;
        if (i < speakerHeads.size() && speakerHeads[i])
            speakerHeads[i]->SetTalking(true);
        else
            LogFieldFault("speakerHeads", ("has no head " + std::to_string(i)).c_str());
        return;
    }
}

void InkWrapperVideoCall::Append(const std::string& text, bool) { ShowLine(dialogText, text); }

void InkWrapperVideoCall::HideView()
{
    Log::Write("Hide view called ");
    SetPanelShown(false);
    ReadEndTags(endCallScreen.Get());
    storyRunning = false;
}

} // namespace pandal
