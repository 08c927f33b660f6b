/*
 * Runs the response list once for each authored time the step covers, so the times need no order
 * and a repeated one runs it again.
 */
#include "platform/anim/ResponseTrack.h"

namespace pandal {

PANDAL_REGISTER(ResponseTrack, TimelineTrack)
{
    type.Field("times", &ResponseTrack::times).Range(0, 1e5).Field("responses", &ResponseTrack::responses);
}

void ResponseTrack::Advance(float from, float to)
{
    for (float t : times)
        if (from < t && t <= to)
            responses.Run();
}

float ResponseTrack::EndTime() const
{
    float last = 0.0f;
    for (float t : times)
        last = t > last ? t : last;
    return last;
}

} // namespace pandal
