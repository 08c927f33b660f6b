/*
 * Switches a scene object on or off when a timeline step crosses one of two authored times, and
 * touches nothing on other steps.
 */
#include "platform/anim/ActivationTrack.h"

#include <algorithm>

#include "platform/SceneObject.h"

namespace pandal {

PANDAL_REGISTER(ActivationTrack, TimelineTrack)
{
    type.Field("target", &ActivationTrack::target)
        .Field("start", &ActivationTrack::start).Range(0, 1e5)
        .Field("end", &ActivationTrack::end).Range(0, 1e5);
}

void ActivationTrack::Advance(float from, float to)
{
    // The step excludes `from` and includes `to`: 1.0 to 1.5 passes 1.5 but not 1.0, so adjoining
    // steps never pass a time twice. A time of 0 needs a negative `from`.
    auto passed = [&](float t) { return t >= 0.0f && from < t && t <= to; };
    bool show = passed(start);
    bool hide = passed(end);
    if (!show && !hide)
        return;
    // Resolved only when a change is due, so an unset target is not reported on idle steps. Equal
    // times end hidden.
    SceneObject* object = target.Get();
    if (!object)
        return Fault("target is not set");
    // Both passed in one frame: the later one decides.
    if (show && hide)
        object->SetActive(start > end);
    else
        object->SetActive(show);
}

float ActivationTrack::EndTime() const { return std::max(start, end); }

} // namespace pandal
