#pragma once
// The video-call presenter: a dialogue box with seven speaker heads, started
// by the scene from the story's beginning. While choices are offered only the
// buttons stay on screen. Its story calls no external functions and never
// restarts: a later refresh ends at once.
#include <vector>

#include "dialogue/InkPresenter.h"
#include "dialogue/NPCHolderVC.h"
#include "platform/ui/Text.h"

namespace pandal {

class InkWrapperVideoCall final : public InkPresenter {
    PANDAL_TYPE(InkWrapperVideoCall)

    // Head order of speakerHeads; exact, case-sensitive names.
    static constexpr const char* headSpeakers[] = {"Laura", "Shreya", "Mrs. Sarkar", "Ayush",
                                                   "Mr. De", "Mrs. Roy", "Panditji"};

    Ref<Text> dialogText;
    std::vector<Ref<NPCHolderVC>> speakerHeads;
    Ref<SceneObject> endCallScreen;

    InkWrapperVideoCall() : InkPresenter(Style{false, true, true, false, true}) {}

protected:
    void ChangeSpeaker(const std::string& speakerName, const std::string& content) override;
    void Append(const std::string& text, bool isPlayer) override;
    void HideView() override;
};

} // namespace pandal
