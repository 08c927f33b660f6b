/*
 * Plays one audio source for each key time after `from` and up to `to`, so a time on the boundary
 * of adjoining steps sounds once.
 */
#include "platform/anim/AudioTrack.h"

namespace pandal {

PANDAL_REGISTER(AudioTrack, TimelineTrack)
{
    type.Field("source", &AudioTrack::source).Field("times", &AudioTrack::times).Range(0, 1e5);
}

void AudioTrack::Advance(float from, float to)
{
    for (float t : times) {
        if (!(from < t && t <= to))
            continue;
        AudioSource* target = source.Get();
        if (!target)
            return Fault("source is not set");
        target->Play();
    }
}

float AudioTrack::EndTime() const
{
    float last = 0.0f;
    // Takes the largest time, as the list may be unsorted.
    for (float t : times)
        last = t > last ? t : last;
    return last;
}

} // namespace pandal
