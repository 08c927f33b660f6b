// One engine frame (one fixed step and the frame calls) over 10,000 components
// on active objects, half of them with fixed-step work too.
#include <benchmark/benchmark.h>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace pandal::bench {

class FrameOnly : public Component {
    PANDAL_TYPE(FrameOnly)
    int frames = 0;
    void OnFrame() override { ++frames; }
};
PANDAL_REGISTER(FrameOnly, Component) {}

class FrameAndFixed : public Component {
    PANDAL_TYPE(FrameAndFixed)
    int frames = 0;
    int steps = 0;
    void OnFrame() override { ++frames; }
    void OnFixedStep() override { ++steps; }
};
PANDAL_REGISTER(FrameAndFixed, Component) {}

// A type with no per-frame work: it must cost the loop nothing.
class Idle : public Component {
    PANDAL_TYPE(Idle)
};
PANDAL_REGISTER(Idle, Component) {}

static void EngineFrame(benchmark::State& state)
{
    Log::SetEcho(false);
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    for (int i = 0; i < count / 10; ++i) {
        SceneObject& group = scene.CreateObject("Group");
        for (int j = 0; j < 10; ++j) {
            SceneObject& object = scene.CreateObject("Object", &group);
            if (j % 2 == 0)
                object.AddComponent<FrameOnly>();
            else
                object.AddComponent<FrameAndFixed>();
            object.AddComponent<Idle>();
        }
    }
    const float dt = Time::FixedDeltaTime();
    engine.Step(dt);
    for (auto _ : state)
        engine.Step(dt);
    // Calls per frame: every component's frame call, and half of them a fixed step.
    const double callsPerFrame = count * 1.5;
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * callsPerFrame,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(EngineFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace pandal::bench
