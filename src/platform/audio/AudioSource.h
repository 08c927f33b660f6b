#pragma once
// Plays a clip into a mixer group. Play() starts the clip from its beginning,
// also when it is already playing; a hidden or disabled source does not play
// (one log line says so). Hiding or disabling the source stops it, and with
// `playOnAwake` showing it again starts it again. Its gain is `volume`
// times the output group's, updated by the audio system each frame.
//
//   assets:  {"id": "drums", "type": "AudioClip", "file": "drums.ogg"},
//            {"id": "music-mixer", "type": "AudioMixer", "exposedParameters": ["volume"], "values": [0]},
//            {"id": "music", "type": "AudioMixerGroup", "mixer": "@music-mixer"}
//   scene:   {"type": "AudioSource", "clip": "@drums", "output": "@music", "loop": true, "playOnAwake": true}
#include "platform/Component.h"
#include "platform/Reflect.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixerGroup.h"

namespace pandal {

class AudioSource : public Component {
    PANDAL_TYPE(AudioSource)

    Ref<AudioClip> clip;
    Ref<AudioMixerGroup> output; // none: straight to the speakers
    float volume = 1.0f;         // 0..1
    bool loop = false;
    bool playOnAwake = false;

    void Play();
    void Stop();
    bool IsPlaying() const;
    // volume (kept in 0..1) times the output group's gain.
    float EffectiveGain() const;
    AudioBackend::Voice Voice() const { return voice; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    AudioBackend::Voice voice = 0;
    float sentGain = 0.0f;
    bool refusedLogged = false;
};

} // namespace pandal
