#pragma once
// Asks an Animator for a state at each authored time: states[i] at times[i].
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/TimelineTrack.h"

namespace pandal {

class AnimationTrack final : public TimelineTrack {
    PANDAL_TYPE(AnimationTrack)

    Ref<Animator> animator;
    std::vector<float> times;
    std::vector<std::string> states;

    void Advance(float from, float to) override;
    float EndTime() const override;
};

} // namespace pandal
