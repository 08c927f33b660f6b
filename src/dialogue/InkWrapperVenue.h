#pragma once
// The venue presenter: the conversations with characters on the map. A
// dialogue box shows the player's picture for Laura's lines and the speaker's
// portrait for the others'. At its end it raises what leads on: the puzzle the
// story asked for, the goof-up resolved, or the conversation ended.
#include <vector>

#include "dialogue/BoundInkPresenter.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/world/Sprite.h"

namespace pandal {

class ConversationManager;

class InkWrapperVenue final : public BoundInkPresenter {
    PANDAL_TYPE(InkWrapperVenue)

    // Portrait order of charecterPotraites; exact, case-sensitive names.
    static constexpr const char* portraitSpeakers[] = {
        "Shreya", "Mrs. Sarkar", "Ayush",     "Mr. De",  "Mrs. Roy", "Panditji", "Ulla",
        "Samu",   "Mrs. Gupta",  "Parvati",   "Renuka",  "Rakesh",   "Sonali",   "Mr. Gupta"};

    Ref<Text> dialogText;
    Ref<Image> playerImage;
    Ref<Image> npcImage;
    std::vector<Ref<Sprite>> charecterPotraites;
    Ref<SceneObject> endCallScreen;
    Ref<ConversationManager> converstaionMangerScript;
    Ref<PanelGroup> joyStickGroup;
    Ref<TGameEvent> targetPuzzleEvent;
    Ref<TGameEvent> conversationEnded;
    Ref<TGameEvent> correctAnswerGiven;
    Ref<TGameEvent> openJigsaw;
    Ref<TGameEvent> initiatePuzzleDurga;
    Ref<TGameEvent> initiatePuzzleFestival;
    Ref<TGameEvent> initiatePuzzleYantra;
    Ref<FloatVarriable> playerScore;
    Ref<AudioSource> correctSound;
    Ref<AudioSource> wrongSound;

    InkWrapperVenue() : BoundInkPresenter(Style{}) {}

    static const std::vector<Binding>& BindingList();
    const std::vector<Binding>& Bindings() const override { return BindingList(); }

protected:
    void ChangeSpeaker(const std::string& speakerName, const std::string& content) override;
    void Append(const std::string& text, bool isPlayer) override;
    void HideView() override;

private:
    void AddToScore(int amount);
    void Play(const Ref<AudioSource>& sound, const char* field);
    ConversationManager* Manager();
};

} // namespace pandal
