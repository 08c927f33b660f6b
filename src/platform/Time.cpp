#include "platform/Time.h"

namespace pandal {

namespace {
struct TimeState {
    float unscaledDelta = 0.0f;
    float delta = 0.0f;
    float fixedDelta = 0.02f;
    float scale = 1.0f;
    double now = 0.0;
    long long frames = 0;
    bool inFixedStep = false;
};
TimeState& State()
{
    static TimeState state;
    return state;
}
} // namespace

float Time::DeltaTime() { return State().inFixedStep ? State().fixedDelta : State().delta; }
float Time::UnscaledDeltaTime() { return State().unscaledDelta; }
float Time::FixedDeltaTime() { return State().fixedDelta; }
void Time::SetFixedDeltaTime(float seconds)
{
    if (seconds > 0.0f)
        State().fixedDelta = seconds;
}
float Time::TimeScale() { return State().scale; }
void Time::SetTimeScale(float scale) { State().scale = scale < 0.0f ? 0.0f : scale; }
double Time::Now() { return State().now; }
long long Time::FrameCount() { return State().frames; }

void Time::BeginFrame(float unscaledDelta)
{
    TimeState& s = State();
    s.unscaledDelta = unscaledDelta;
    s.delta = unscaledDelta * s.scale;
    s.now += s.delta;
    s.frames += 1;
}
Time::Snapshot Time::Capture()
{
    const TimeState& s = State();
    return {s.unscaledDelta, s.delta, s.fixedDelta, s.scale, s.now, s.frames};
}

void Time::Restore(const Snapshot& snapshot)
{
    TimeState& s = State();
    s.unscaledDelta = snapshot.unscaledDelta;
    s.delta = snapshot.delta;
    s.fixedDelta = snapshot.fixedDelta;
    s.scale = snapshot.scale;
    s.now = snapshot.now;
    s.frames = snapshot.frames;
    s.inFixedStep = false;
}

void Time::BeginFixedStep() { State().inFixedStep = true; }
void Time::EndFixedSteps() { State().inFixedStep = false; }
void Time::Reset()
{
    float fixed = State().fixedDelta;
    State() = TimeState{};
    State().fixedDelta = fixed;
}

} // namespace pandal
