#pragma once
// Shows an object at `start` and hides it at `end`. A negative time leaves
// that half out: start -1 only hides, end -1 only shows.
#include "platform/anim/TimelineTrack.h"

namespace pandal {

class ActivationTrack final : public TimelineTrack {
    PANDAL_TYPE(ActivationTrack)

    Ref<SceneObject> target;
    float start = 0.0f;
    float end = -1.0f;

    void Advance(float from, float to) override;
    float EndTime() const override;
};

} // namespace pandal
