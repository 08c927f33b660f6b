#pragma once
// The title's way back into a festival. With a save kept, Continue (and the
// day and time it was saved) and New festival stand where Play was; a save
// that cannot be read is kept aside, the log says why, and the player reads
// one plain line and plays a new festival.
#include <string>

#include "core/StringVarriable.h"
#include "platform/Component.h"
#include "platform/Reflect.h"
#include "platform/ui/Text.h"

namespace pandal {

class ContinueGame final : public Component {
    PANDAL_TYPE(ContinueGame)

    Ref<SceneObject> playButton;
    Ref<SceneObject> continueButton;
    Ref<SceneObject> newButton;
    Ref<Text> savedAt;
    Ref<Text> notice;
    // Where the line goes when the save fails while the festival is being put back.
    Ref<StringVarriable> festivalNotice;
    std::string festivalScene = "festival";

    void OnStart() override;
    void Continue();
    void NewFestival();

    static constexpr const char* unreadable = "Your saved festival could not be read, so a new one begins.";
    // Seconds after the title shows (its first frames drawn) that the festival is built ahead.
    static constexpr float prepareAfter = 0.5f;

private:
    void Show(bool saveKept);
};

} // namespace pandal
