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
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop);
}

namespace {
AudioSystem* SystemOf(const Component& c)
{
    Engine* engine = c.GetEngine();
    return engine ? engine->GetSystem<AudioSystem>() : nullptr;
}
} // namespace

void AudioSource::Play()
{
    AudioSystem* system = SystemOf(*this);
    if (!system) {
        Log::Write("AudioSource on " + Owner().Path() + ": not in a running scene");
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
    float gain = std::clamp(volume, 0.0f, 1.0f);
    if (const AudioMixerGroup* group = output.Get())
        gain *= group->Gain();
    return gain;
}

void AudioSource::OnEnable()
{
    if (playOnAwake)
        Play();
}

void AudioSource::OnDisable() { Stop(); }

} // namespace pandal
