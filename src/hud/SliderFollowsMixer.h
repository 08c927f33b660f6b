#pragma once
// Shows a mixer's parameter on its slider when the scene starts: the mixers
// keep the player's volume from one scene to the next, and a slider that
// showed its authored value instead would not say what the player hears.
// The slider's own callbacks then pass the same value back unchanged.
#include <string>

#include "platform/Component.h"
#include "platform/Reflect.h"
#include "platform/audio/AudioMixer.h"
#include "platform/ui/Slider.h"

namespace pandal {

class SliderFollowsMixer final : public Component {
    PANDAL_TYPE(SliderFollowsMixer)

    Ref<Slider> slider;
    Ref<AudioMixer> mixer;
    std::string parameter = "volume";

    void OnStart() override;
};

} // namespace pandal
