#pragma once
// Game time, advanced by the engine loop. Scaled time drives frames, fixed steps
// and timed continuations; the time scale is how fast-forward works.

namespace pandal {

class Time {
public:
    // Scaled seconds of the current frame; inside a fixed step, the fixed step length.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float TimeScale();
    static void SetTimeScale(float scale);
    // Scaled seconds since the engine started.
    static double Now();
    static long long FrameCount();

    // The clock between two frames, as a saved game holds it.
    struct Snapshot {
        float unscaledDelta = 0.0f;
        float delta = 0.0f;
        float fixedDelta = 0.02f;
        float scale = 1.0f;
        double now = 0.0;
        long long frames = 0;
    };
    static Snapshot Capture();
    static void Restore(const Snapshot& snapshot);

private:
    friend class Engine;
    static void BeginFrame(float unscaledDelta);
    static void BeginFixedStep();
    static void EndFixedSteps();
    static void Reset();
};

} // namespace pandal
