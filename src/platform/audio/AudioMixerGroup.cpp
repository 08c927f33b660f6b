/*
 * Multiplies the linear gains of a group and its ancestors, which equals adding their decibels:
 * two groups at -20 dB give 0.1 * 0.1 = 0.01.
 */
#include "platform/audio/AudioMixerGroup.h"

namespace pandal {

PANDAL_REGISTER(AudioMixerGroup, Asset)
{
    type.Field("mixer", &AudioMixerGroup::mixer)
        .Field("volumeParameter", &AudioMixerGroup::volumeParameter)
        .Field("parent", &AudioMixerGroup::parent);
}

namespace {
// Also limits honest chains: ancestors past the sixteenth group are ignored.
constexpr int maxDepth = 16;
}

float AudioMixerGroup::Gain() const
{
    float gain = 1.0f;
    const AudioMixerGroup* group = this;
    for (int depth = 0; group && depth < maxDepth; ++depth, group = group->parent.Get()) {
        // Stays 0 dB, a factor of 1, when GetFloat finds no parameter.
        float decibels = 0.0f;
        if (const AudioMixer* m = group->mixer.Get(); m && !group->volumeParameter.empty())
            m->GetFloat(group->volumeParameter, decibels);
        gain *= DecibelsToGain(decibels);
    }
    return gain;
}

} // namespace pandal
