#pragma once
// A route inside a mixer that sources play into. Its volume is the mixer's
// exposed parameter named by `volumeParameter` (decibels), times its parent
// group's, so a master group can scale music and effects alike.
#include <string>

#include "platform/Asset.h"
#include "platform/Reflect.h"
#include "platform/audio/AudioMixer.h"

namespace pandal {

class AudioMixerGroup final : public Asset {
    PANDAL_TYPE(AudioMixerGroup)

    Ref<AudioMixer> mixer;
    std::string volumeParameter = "volume"; // empty: the group does not attenuate
    Ref<AudioMixerGroup> parent;

    // Linear gain through this group and its parents. A missing mixer or
    // parameter counts as 0 dB; a loop of parents is cut after a few hops.
    float Gain() const;
};

} // namespace pandal
