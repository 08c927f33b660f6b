// What one prefab instance costs: copied from its template and brought to
// life in a scene, then destroyed; and, beside it, building the same prefab
// from its JSON, which instances no longer pay.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/AssetDatabase.h"
#include "platform/ContentLoader.h"
#include "platform/Engine.h"
#include "platform/LoadError.h"
#include "platform/Log.h"
#include "platform/Prefab.h"
#include "platform/PrefabTemplate.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace pandal::bench {

namespace {
struct Loaded {
    Engine engine;
    const Prefab* prefab = nullptr;
    bool Load(const char* id)
    {
        Log::SetEcho(false);
        std::vector<LoadError> errors;
        if (!engine.LoadContent(PANDAL_CONTENT_DIR, errors))
            return false;
        engine.NewEmptyScene("bench");
        prefab = engine.Assets().Find<Prefab>(id);
        return prefab != nullptr;
    }
};
const char* const rows[] = {"food-row", "task-row", "volunteer-row"};
} // namespace

// Instantiate, then destroy and free at once: the whole life of a row that a list rebuilds.
static void InstantiateRow(benchmark::State& state)
{
    Loaded l;
    if (!l.Load(rows[state.range(0)])) {
        state.SkipWithError("the prefab does not load");
        return;
    }
    Scene& scene = *l.engine.CurrentScene();
    SceneObject& parent = scene.CreateObject("List");
    for (auto _ : state) {
        SceneObject* row = scene.Instantiate(*l.prefab, &parent);
        benchmark::DoNotOptimize(row);
        scene.DestroyNow(*row);
        scene.FlushDestroyed();
    }
    state.SetLabel(rows[state.range(0)]);
}
BENCHMARK(InstantiateRow)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The two ways to make a detached instance, without bringing it to life.
static void DetachedCopy(benchmark::State& state)
{
    const bool fromJson = state.range(1) != 0;
    Loaded l;
    if (!l.Load(rows[state.range(0)]) || !l.prefab->instanceTemplate) {
        state.SkipWithError("the prefab does not load");
        return;
    }
    std::vector<LoadError> errors;
    for (auto _ : state) {
        std::unique_ptr<SceneObject> made = fromJson ? ContentLoader::BuildPrefab(l.engine.Assets(), *l.prefab, errors)
                                                     : l.prefab->instanceTemplate->Clone();
        benchmark::DoNotOptimize(made.get());
    }
    state.SetLabel(rows[state.range(0)]);
}
BENCHMARK(DetachedCopy)->ArgsProduct({{0, 1, 2}, {0, 1}})->ArgNames({"row", "json"})->Unit(benchmark::kMicrosecond);

} // namespace pandal::bench

namespace pandal::bench {

// Loading the festival scene once the content is in: its subsystems are prefab instances.
static void LoadFestivalScene(benchmark::State& state)
{
    Log::SetEcho(false);
    Engine engine;
    std::vector<LoadError> errors;
    if (!engine.LoadContent(PANDAL_CONTENT_DIR, errors)) {
        state.SkipWithError("the content does not load");
        return;
    }
    for (auto _ : state) {
        if (!engine.LoadSceneNow("festival", errors)) {
            state.SkipWithError("the festival scene does not load");
            return;
        }
        Log::Clear();
    }
}
BENCHMARK(LoadFestivalScene)->Unit(benchmark::kMillisecond);

} // namespace pandal::bench
