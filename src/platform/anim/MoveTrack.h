#pragma once
// Moves an object through keyed positions, linearly: its local position, or a
// UI element's anchored position (see RendererBinding). Before
// the first key and after the last the track leaves the object alone, so
// something else may place it then.
#include <vector>

#include "platform/Math.h"
#include "platform/anim/RendererBinding.h"
#include "platform/anim/TimelineTrack.h"

namespace pandal {

class MoveTrack final : public TimelineTrack {
    PANDAL_TYPE(MoveTrack)

    Ref<SceneObject> target;
    std::vector<float> times;
    std::vector<Vec2> positions;

    void Advance(float from, float to) override;
    float EndTime() const override;

private:
    RendererBinding binding;
};

} // namespace pandal
