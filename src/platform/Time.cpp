/*
 * Keeps one clock in a function-local static that every Time call reads or writes. BeginFrame
 * advances it, and BeginFixedStep makes DeltaTime return the fixed length until EndFixedSteps
 * clears the flag. Capture and Restore copy the clock out and back.
 */
#include "platform/Time.h"

namespace pandal {

namespace {
struct TimeState : Time::Snapshot {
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
    // Zero, negative and NaN lengths fail this test and leave the previous step length in place.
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
Time::Snapshot Time::Capture() { return State(); }

void Time::Restore(const Snapshot& snapshot)
{
    // The cast assigns only the Snapshot part, so the fixed-step flag must be cleared separately.
    static_cast<Snapshot&>(State()) = snapshot;
    State().inFixedStep = false;
}

void Time::BeginFixedStep() { State().inFixedStep = true; }
void Time::EndFixedSteps() { State().inFixedStep = false; }
void Time::Reset()
{
    // The fixed step length survives a reset, while the time scale returns to 1.
    float fixed = State().fixedDelta;
    State() = TimeState{};
    State().fixedDelta = fixed;
}

} // namespace pandal
