#pragma once
// One track of a cut-scene. Tracks are components on the Timeline's own object,
// run in the order they are listed there; a disabled track is muted. Each
// frame the timeline moves its playhead and every track acts on the authored
// times it passed.
#include "platform/Component.h"
#include "platform/Reflect.h"

namespace pandal {

class TimelineTrack : public Component {
    PANDAL_TYPE(TimelineTrack)

    // The playhead went from `from` (excluded) to `to` (included), in seconds.
    // On Play the first call has `from` below any authored time.
    virtual void Advance(float from, float to) = 0;
    // The last authored time: a timeline without its own duration ends there.
    virtual float EndTime() const = 0;

protected:
    // One line per fault and track, so a cut-scene played every minute logs once.
    void Fault(const std::string& what);

private:
    bool faultLogged = false;
};

} // namespace pandal
