/*
 * Registers the track base type and logs a track's first fault under its concrete type and object
 * path.
 */
#include "platform/anim/TimelineTrack.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace pandal {

PANDAL_REGISTER(TimelineTrack, Component) {}

void TimelineTrack::Fault(const std::string& what)
{
    if (faultLogged)
        return;
    faultLogged = true;
    Log::Write(GetType().Name() + " on " + Owner().Path() + ": " + what);
}

} // namespace pandal
