// One fixed step of the shipped festival scene with the clock running.
#include <benchmark/benchmark.h>

#include "common/BenchScene.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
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

} // namespace pandal::bench
