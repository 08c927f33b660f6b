/*
 * Forwards each slider's value to its own mixer, so music and effects are set independently. A
 * missing mixer is logged and the call ends there, without touching the other one.
 */
#include "hud/SoundManager.h"

namespace pandal {

PANDAL_REGISTER(SoundManager, Component)
{
    type.Field("musicSlider", &SoundManager::musicSlider)
        .Field("effectsSlider", &SoundManager::effectsSlider)
        .Field("audioMixerMusic", &SoundManager::audioMixerMusic)
        .Field("audioMixerEffects", &SoundManager::audioMixerEffects)
        .Operation("SetMusicVolume", &SoundManager::SetMusicVolume)
        .Operation("SetVolumeEffects", &SoundManager::SetVolumeEffects);
}

void SoundManager::SetMusicVolume(float volume)
{
    if (!audioMixerMusic)
        return LogFieldFault("audioMixerMusic");
    // The parameter name has to match the one in the mixer; both mixers are addressed by the same
    // name.
    audioMixerMusic->SetFloat("volume", volume);
}

void SoundManager::SetVolumeEffects(float volume)
{
    if (!audioMixerEffects)
        return LogFieldFault("audioMixerEffects");
    audioMixerEffects->SetFloat("volume", volume);
}

} // namespace pandal
