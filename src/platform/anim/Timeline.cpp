/*
 * Moves a playhead and hands each step to the enabled tracks of the same object as a half-open
 * span, so consecutive steps meet without acting on a key twice. Play, Stop and the frame step
 * share `runs`: a step that sees it change gives up, since a track has already set the new state.
 */
#include "platform/anim/Timeline.h"

#include <algorithm>
#include <cmath>

#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/anim/TimelineTrack.h"

namespace pandal {

PANDAL_REGISTER(Timeline, Component)
{
    type.State("playing", &Timeline::playing).State("time", &Timeline::time);

    type.Field("duration", &Timeline::duration).Range(0, 1e5)
        .Field("playOnAwake", &Timeline::playOnAwake)
        .Field("loop", &Timeline::loop)
        .Field("onFinished", &Timeline::onFinished)
        .Operation("Play", &Timeline::Play)
        .Operation("Stop", &Timeline::Stop);
}

namespace {
// Below every authored time, so keys at 0 (or before) act on Play.
constexpr float beforeStart = -1e30f;
} // namespace

void Timeline::OnStart()
{
    if (playOnAwake)
        Play();
}

float Timeline::Duration() const
{
    if (duration > 0.0f)
        return duration;
    // Disabled tracks count here too, though AdvanceTracks passes over them, so muting a track
    // does not shorten the scene.
    float last = 0.0f;
    for (const auto& component : Owner().Components())
        if (component->IsA(TimelineTrack::StaticType()))
            last = std::max(last, static_cast<const TimelineTrack*>(component.get())->EndTime());
    return last;
}

void Timeline::Play()
{
    ++runs;
    playing = true;
    time = 0.0f;
    AdvanceTracks(beforeStart, 0.0f);
}

void Timeline::Stop()
{
    ++runs;
    playing = false;
}

void Timeline::OnFrame()
{
    if (!playing)
        return;
    float from = time;
    float end = Duration();
    float next = time + Time::DeltaTime();
    unsigned run = runs;
    if (loop && end > 0.0f && next >= end) {
        // With an end of 4, a step from 3.5 to 4.5 gives the tracks (3.5, 4] and then everything
        // up to 0.5, keys at 0 included.
        AdvanceTracks(from, end);
        if (run != runs)
            return;
        // A frame longer than the whole scene skips the passes it covered.
        time = std::fmod(next - end, end);
        AdvanceTracks(beforeStart, time);
        return;
    }
    // With no duration and no keys the end is 0, so the first frame after Play already finishes.
    time = std::min(next, end);
    AdvanceTracks(from, time);
    if (run != runs || time < end)
        return;
    // Cleared before the responses run, so one that calls Play leaves the timeline playing.
    playing = false;
    onFinished.Run();
}

void Timeline::AdvanceTracks(float from, float to)
{
    unsigned run = runs;
    const auto& components = Owner().Components();
    // By index: a track's action may add components to this object.
    for (size_t i = 0; i < components.size() && run == runs; ++i) {
        Component* component = components[i].get();
        if (component->IsA(TimelineTrack::StaticType()) && component->IsEnabled())
            static_cast<TimelineTrack*>(component)->Advance(from, to);
    }
}

} // namespace pandal
