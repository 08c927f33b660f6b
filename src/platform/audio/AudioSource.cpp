#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/audio/AudioSystem.h"

namespace pandal {

PANDAL_REGISTER(AudioSource, Component)
{
    type.Field("clip", &AudioSource::clip)
        .Field("output", &AudioSource::output)
        .Field("volume", &AudioSource::volume).Range(0, 1)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop);
}

namespace {
constexpr float maxGain = 10.0f;

AudioSystem* SystemOf(const Component& c)
{
    Engine* engine = c.GetEngine();
    return engine ? engine->GetSystem<AudioSystem>() : nullptr;
}
} // namespace

void AudioSource::Play()
{
    AudioSystem* system = SystemOf(*this);
    if (!system || !IsActiveAndEnabled()) {
        // A caller may retry every minute; one line says why nothing sounds.
        if (!refusedLogged)
            Log::Write("AudioSource on " + Owner().Path() +
                       (system ? ": hidden or disabled, not played" : ": not in a running scene"));
        refusedLogged = true;
        return;
    }
    system->Play(*this);
}

void AudioSource::Stop()
{
    if (AudioSystem* system = SystemOf(*this))
        system->Stop(*this);
    voice = 0;
}

bool AudioSource::IsPlaying() const
{
    AudioSystem* system = SystemOf(*this);
    return voice != 0 && system && system->Backend().IsPlaying(voice);
}

float AudioSource::EffectiveGain() const
{
    float gain = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f; // also NaN to silence
    if (const AudioMixerGroup* group = output.Get())
        gain *= group->Gain();
    // Mixers go up to +20 dB; no authored value may ask a device for more (or for NaN).
    return gain > 0.0f ? std::min(gain, maxGain) : 0.0f;
}

void AudioSource::OnEnable()
{
    if (playOnAwake)
        Play();
}

void AudioSource::OnDisable() { Stop(); }

} // namespace pandal
