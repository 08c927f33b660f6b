#pragma once
// The sound settings: the sliders' values go unchanged to the "volume"
// parameter of the music and effects mixers (decibels). Nothing is stored:
// each run starts at the mixers' authored values.
#include "platform/Component.h"
#include "platform/Reflect.h"
#include "platform/audio/AudioMixer.h"
#include "platform/ui/Slider.h"

namespace pandal {

class SoundManager final : public Component {
    PANDAL_TYPE(SoundManager)

    Ref<Slider> musicSlider;   // wired to SetMusicVolume in the scene; not read
    Ref<Slider> effectsSlider; // wired to SetVolumeEffects; not read
    Ref<AudioMixer> audioMixerMusic;
    Ref<AudioMixer> audioMixerEffects;

    void SetMusicVolume(float volume);
    void SetVolumeEffects(float volume);
};

} // namespace pandal
