/*
 * Plays on an Animator the state paired with each key time the step crosses, in list order, so a
 * long step may play several and the last one stays.
 */
#include "platform/anim/AnimationTrack.h"

#include "platform/anim/Keyframes.h"

namespace pandal {

PANDAL_REGISTER(AnimationTrack, TimelineTrack)
{
    type.Field("animator", &AnimationTrack::animator)
        .Field("times", &AnimationTrack::times).Range(0, 1e5)
        .Field("states", &AnimationTrack::states);
}

void AnimationTrack::Advance(float from, float to)
{
    for (size_t i = 0; i < times.size(); ++i) {
        if (!(from < times[i] && times[i] <= to))
            continue;
        // Must come before states[i], since equal list lengths are what make that index valid.
        if (const char* fault = CurveFault(times, states))
            return Fault(std::string("states ") + fault);
        Animator* target = animator.Get();
        if (!target)
            return Fault("animator is not set");
        target->Play(states[i]);
    }
}

float AnimationTrack::EndTime() const
{
    // Scans every time because this method does not check their order.
    float last = 0.0f;
    for (float t : times)
        last = t > last ? t : last;
    return last;
}

} // namespace pandal
