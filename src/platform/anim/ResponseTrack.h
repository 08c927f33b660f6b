#pragma once
// Runs a response list at each authored time: any operation of the scene, at a
// moment of the cut-scene (a label changed, a clock started mid-scene).
#include <vector>

#include "platform/ResponseList.h"
#include "platform/anim/TimelineTrack.h"

namespace pandal {

class ResponseTrack final : public TimelineTrack {
    PANDAL_TYPE(ResponseTrack)

    std::vector<float> times;
    ResponseList responses;

    void Advance(float from, float to) override;
    float EndTime() const override;
};

} // namespace pandal
