#pragma once
// A soft tap for every button the player presses, rows made later included:
// it listens to the UI system's clicks rather than to each button.
#include "platform/Component.h"
#include "platform/Reflect.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/UiSystem.h"

namespace pandal {

class TapSound final : public Component {
    PANDAL_TYPE(TapSound)

    Ref<AudioSource> tapSource;

    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

private:
    void Listen();
    void Tap();
    UiSystem::ClickListenerId listener = 0;
    bool faultLogged = false;
};

} // namespace pandal
