#include <cstdio>
// One fixed step of the shipped festival scene with the clock running; one
// whole frame of it as a phone runs it (the engine's step at 60 frames a
// second and the frame's draw list for an 844x390 screen at scale 2); the
// same frame with a finger on the joystick walking the player right, then left.
#include <benchmark/benchmark.h>

#include "common/BenchScene.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "render/FrameBuilder.h"
#include "render/Renderer.h"
#include "platform/driver/ScriptRunner.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputSystem.h"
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

static void RunFestivalFrames(benchmark::State& state, bool walking)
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
    // A finger held on the joystick, a second each way: the player stays on the streets near the start.
    InputSystem* input = engine.GetSystem<InputSystem>();
    Vec2 centre, right, left;
    if (walking && !(input && ScriptRunner::JoystickPoints(engine, {1, 0}, centre, right) &&
                     ScriptRunner::JoystickPoints(engine, {-1, 0}, centre, left))) {
        state.SkipWithError("no joystick");
        return;
    }
    constexpr int kFinger = 1;
    if (walking)
        input->Queue(InputEvent::Down(kFinger, centre));
    int frames = 0;
    for (auto _ : state) {
        if (walking && frames++ % 60 == 0)
            input->Queue(InputEvent::Move(kFinger, (frames / 60) % 2 == 0 ? right : left));
        render::Renderer::SetScreenSize(engine, width, height);
        engine.Step(1.0f / 60.0f);
        builder.Build(engine, width, height, true);
        benchmark::DoNotOptimize(builder.List().Vertices().data());
        Log::Clear();
    }
    for (std::size_t i = 0; i < builder.List().Commands().size(); ++i) {
        const auto& c = builder.List().Commands()[i];
        fprintf(stderr, "cmd %zu tex %p %dx%d clip %d idx %u\n", i, (const void*)c.texture, c.texture->width, c.texture->height, c.clip.Enabled() ? 1 : 0, c.indexCount);
    }
    state.counters["quads"] = static_cast<double>(builder.List().Vertices().size() / 4);
    state.counters["draws"] = static_cast<double>(builder.List().Commands().size());
}
static void FestivalFrame(benchmark::State& state) { RunFestivalFrames(state, false); }
BENCHMARK(FestivalFrame)->Unit(benchmark::kMicrosecond);

static void FestivalWalkingFrame(benchmark::State& state) { RunFestivalFrames(state, true); }
BENCHMARK(FestivalWalkingFrame)->Unit(benchmark::kMicrosecond);

} // namespace pandal::bench
