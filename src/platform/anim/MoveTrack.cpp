/*
 * Places an object along a keyed path while the timeline step overlaps the span between the first
 * and last key.
 */
#include "platform/anim/MoveTrack.h"

#include "platform/SceneObject.h"
#include "platform/anim/Keyframes.h"

namespace pandal {

PANDAL_REGISTER(MoveTrack, TimelineTrack)
{
    type.Field("target", &MoveTrack::target)
        .Field("times", &MoveTrack::times).Range(0, 1e5)
        .Field("positions", &MoveTrack::positions).Range(-1e6, 1e6);
}

void MoveTrack::Advance(float from, float to)
{
    // Tests `from` against the last key so the step that crosses it still runs. With a last key at
    // 3.0, a step from 2.9 to 3.2 lands exactly on the final position, and the next step is
    // skipped.
    if (times.empty() || to < times.front() || from >= times.back())
        return;
    if (const char* fault = CurveFault(times, positions))
        return Fault(std::string("positions ") + fault);
    SceneObject* object = target.Get();
    if (!object)
        return Fault("target is not set");
    Vec2 position;
    if (SampleCurve(times, positions, to, position))
        binding.SetPosition(*object, position);
}

float MoveTrack::EndTime() const { return times.empty() ? 0.0f : times.back(); }

} // namespace pandal
