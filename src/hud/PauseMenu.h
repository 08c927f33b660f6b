#pragma once
// The pause: time stands still (the clock, the jigsaw's countdown, stage
// cards, the score's pulse and fast-forward all run on game time) while the
// panel offers Resume, the volumes and Quit to the title. Pausing saves the
// festival; so does the page going to the background, which pauses it too.
#include <string>

#include "platform/Component.h"
#include "platform/Reflect.h"

namespace pandal {

class PauseMenu final : public Component {
    PANDAL_TYPE(PauseMenu)

    Ref<SceneObject> panel;
    std::string titleScene = "title";

    void Pause();
    void Resume();
    // Saves, then the title.
    void QuitToTitle();
    void OnDestroy() override;
    void OnAppBackground() override { Pause(); }

private:
    bool paused = false;
    float scaleBefore = 1.0f;
};

} // namespace pandal
