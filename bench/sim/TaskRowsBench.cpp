// One in-game minute step of the festival scene with 30 task rows listening
// to the clock: the clock's step, every row's evaluation and refresh, and the
// other listeners of the minute.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "common/BenchScene.h"
#include "platform/AssetDatabase.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefab.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "sim/AllTaskUI.h"
#include "sim/TaskMaster.h"
#include "sim/TaskUIListItem.h"

namespace pandal::bench {

static void MinuteStepWith30TaskRows(benchmark::State& state)
{
    Engine engine;
    if (!LoadShippedScene(state, engine, "festival"))
        return;
    Scene& scene = *engine.CurrentScene();
    SceneObject* content = scene.Find("Tasks")->FindPath("TaskList/Viewport/Content");
    const Prefab* rowPrefab = engine.Assets().Find<Prefab>("task-row");
    Volunteer* samu = engine.Assets().Find<Volunteer>("samu");
    if (!content || !rowPrefab || !samu) {
        state.SkipWithError("no task list, row prefab or default volunteer");
        return;
    }
    // More evening tasks, an hour apart from 16:00, each staffed, so that every
    // minute some rows run their first hour and the others wait or are done.
    std::vector<std::unique_ptr<Task>> extra;
    int rows = static_cast<int>(content->Children().size());
    for (int i = 0; rows < 30; ++i, ++rows) {
        extra.push_back(std::make_unique<Task>());
        Task& task = *extra.back();
        task.taskName = "Extra " + std::to_string(i);
        task.startDay = 1;
        task.startHour = static_cast<float>(16 + i % 6);
        task.runnintTime = 2;
        task.serviceType = SERVICE_CATEGORIES::Volunteer;
        SceneObject* row = scene.Instantiate(*rowPrefab, content);
        auto* item = row->GetComponent<TaskUIListItem>();
        item->targetTask = &task;
    }
    engine.Step(Time::FixedDeltaTime());
    for (auto& task : extra)
        task->assignedVolunteers.emplace_back(samu);
    std::vector<TaskUIListItem*> items;
    for (const auto& child : content->Children())
        if (auto* item = child->GetComponent<TaskUIListItem>()) {
            item->SetupUI(item->targetTask);
            items.push_back(item);
        }
    auto* clock = scene.Find("Clock")->GetComponent<TaskMaster>();
    clock->AssignAllTasks();
    clock->StartNextDay();
    clock->framesPerInGameMin = 1; // every call is a minute step
    for (auto _ : state) {
        clock->isTimerOn = true; // a beginning task stops the clock; keep stepping
        clock->OnFixedStep();
        if (clock->inGameMinute->Value > 2760.0f) {
            state.PauseTiming();
            clock->inGameMinute->Value = 2401.0f;
            for (TaskUIListItem* item : items)
                item->targetTask->currentStatus = TASK_STATUS::Assigned;
            Log::Clear();
            state.ResumeTiming();
        }
    }
    // Once the run has gone through a whole evening, every row of an evening
    // task must have begun it, or the figure measures nothing.
    for (TaskUIListItem* item : items)
        if (state.iterations() > 400 && item->targetTask->startDay == 1.0f && !item->alreadyStarted)
            state.SkipWithError("a row did not begin its evening task");
    state.counters["rows"] = static_cast<double>(items.size());
}
BENCHMARK(MinuteStepWith30TaskRows)->Unit(benchmark::kMicrosecond);

} // namespace pandal::bench
