// One fixed step of the shipped festival scene with the clock running.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/LoadError.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "sim/TaskMaster.h"

namespace pandal::bench {

static void FestivalFixedStep(benchmark::State& state)
{
    Log::SetEcho(false);
    Engine engine;
    std::vector<LoadError> errors;
    if (!engine.LoadContent(PANDAL_CONTENT_DIR, errors) || !engine.LoadSceneNow("festival", errors)) {
        state.SkipWithError("the festival scene does not load");
        return;
    }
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
