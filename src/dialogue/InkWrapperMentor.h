#pragma once
// The mentor presenter: a chat log with two speaker heads, the player (0) and
// the mentor (1). The scene starts and ends it; every start is a fresh story.
// Its stories call no external functions.
#include <vector>

#include "dialogue/InkPresenter.h"
#include "dialogue/MessageList.h"
#include "dialogue/NPCHolderVC.h"

namespace pandal {

class InkWrapperMentor final : public InkPresenter {
    PANDAL_TYPE(InkWrapperMentor)

    Ref<MessageList> uOutput;
    std::vector<Ref<NPCHolderVC>> speakerHeads;
    Ref<PanelGroup> parentCanvasGroup;

    InkWrapperMentor() : InkPresenter(Style{false, false, false, true, false}) {}

    void StartStory();
    void EndStory();

protected:
    void ChangeSpeaker(const std::string& speakerName, const std::string& content) override;
    void Append(const std::string& text, bool isPlayer) override;
    void HideView() override;

private:
    void Light(size_t head, bool talking);
};

} // namespace pandal
