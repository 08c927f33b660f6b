/*
 * Makes no sound, but keeps a list of voices with the game time each started at, and works out
 * from the clock whether a voice still runs. Nothing counts down: start time, length and loop flag
 * decide at the moment of asking, so an ended voice reads as stopped even before Update drops its
 * entry.
 */
#include "platform/audio/NullAudioBackend.h"

#include <algorithm>

#include "platform/Time.h"
#include "platform/audio/AudioClip.h"

namespace pandal {

namespace {
// Frame times are summed floats; a sound one frame long must end after that frame.
constexpr double tolerance = 1e-6;
} // namespace

AudioBackend::Voice NullAudioBackend::Start(const AudioClip& clip, bool loop, float gain)
{
    Voice voice = nextVoice++;
    // 0 is never handed out, since AudioSystem reads a source's voice of 0 as having none.
    if (nextVoice == 0)
        nextVoice = 1;
    voices.push_back({voice, Time::Now(), clip.Length(), loop, gain});
    return voice;
}

void NullAudioBackend::Stop(Voice voice)
{
    voices.erase(std::remove_if(voices.begin(), voices.end(), [&](const Playing& p) { return p.voice == voice; }),
                 voices.end());
}

void NullAudioBackend::SetGain(Voice voice, float gain)
{
    for (Playing& p : voices)
        if (p.voice == voice)
            p.gain = gain;
}

const NullAudioBackend::Playing* NullAudioBackend::Find(Voice voice) const
{
    for (const Playing& p : voices)
        if (p.voice == voice)
            return &p;
    return nullptr;
}

bool NullAudioBackend::Running(const Playing& p) const
{
    // Negated so that a NaN length is refused along with zero and below; this comes before the
    // loop flag, so an empty clip does not run even when looped.
    if (!(p.length > 0.0))
        return false;
    return p.loop || Time::Now() - p.startedAt + tolerance < p.length;
}

bool NullAudioBackend::IsPlaying(Voice voice) const
{
    const Playing* p = Find(voice);
    return p && Running(*p);
}

float NullAudioBackend::GainOf(Voice voice) const
{
    const Playing* p = Find(voice);
    return p && Running(*p) ? p->gain : 0.0f;
}

double NullAudioBackend::StartedAt(Voice voice) const
{
    const Playing* p = Find(voice);
    return p ? p->startedAt : 0.0;
}

void NullAudioBackend::SetStartedAt(Voice voice, double at)
{
    for (Playing& p : voices)
        if (p.voice == voice)
            p.startedAt = at;
}

void NullAudioBackend::Update()
{
    voices.erase(std::remove_if(voices.begin(), voices.end(), [&](const Playing& p) { return !Running(p); }),
                 voices.end());
}

} // namespace pandal
