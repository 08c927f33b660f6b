#pragma once
// Starts an AudioSource at each authored time. The sound runs its course: the
// track neither waits for it nor stops it.
#include <vector>

#include "platform/anim/TimelineTrack.h"
#include "platform/audio/AudioSource.h"

namespace pandal {

class AudioTrack final : public TimelineTrack {
    PANDAL_TYPE(AudioTrack)

    Ref<AudioSource> source;
    std::vector<float> times;

    void Advance(float from, float to) override;
    float EndTime() const override;
};

} // namespace pandal
