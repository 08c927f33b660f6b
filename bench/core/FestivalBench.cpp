// One fixed step of the shipped festival scene with the clock running; one
// whole frame of it as a phone runs it (the engine's step at 60 frames a
// second and the frame's draw list for an 844x390 screen at scale 2).
#include <benchmark/benchmark.h>

#include "common/BenchScene.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "render/FrameBuilder.h"
#include "render/Renderer.h"
#include "sim/TaskMaster.h"

namespace pandal::bench {

static void FestivalFixedStep(benchmark::State& state)
{
    Engine engine;
    if (!LoadShippedScene(state, engine, "festival"))
        return;
    const float dt = Time::FixedDeltaTime();
    engine.Step(dt);
    auto* clock = engine.CurrentScene()->Find("Clock")->GetComponent<TaskMaster>();
    clock->AssignAllTasks();
    clock->StartNextDay();
    clock->framesPerInGameMin = 1; // a minute step every fixed step: the costly case
    for (auto _ : state) {
        engine.Step(dt);
        if (clock->inGameMinute->Value > 2700.0f)
            clock->inGameMinute->Value = 2401.0f;
        Log::Clear();
    }
}
BENCHMARK(FestivalFixedStep)->Unit(benchmark::kMicrosecond);

static void FestivalFrame(benchmark::State& state)
{
    Engine engine;
    if (!LoadShippedScene(state, engine, "festival"))
        return;
    render::FrameBuilder builder;
    constexpr int width = 1688, height = 780;
    for (int i = 0; i < 3; ++i) {
        render::Renderer::SetScreenSize(engine, width, height);
        engine.Step(1.0f / 60.0f);
        builder.Build(engine, width, height);
    }
    for (auto _ : state) {
        render::Renderer::SetScreenSize(engine, width, height);
        engine.Step(1.0f / 60.0f);
        builder.Build(engine, width, height, true);
        benchmark::DoNotOptimize(builder.List().Vertices().data());
        Log::Clear();
    }
}
BENCHMARK(FestivalFrame)->Unit(benchmark::kMicrosecond);

} // namespace pandal::bench
