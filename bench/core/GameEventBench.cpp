// TGameEvent.Raise with 100 listeners, each response one operation call.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "core/TGameEvent.h"
#include "core/TGameEventListener.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "support/Listeners.h"

namespace pandal::bench {

class Tally : public Component {
    PANDAL_TYPE(Tally)
    int hits = 0;
    // Does next to nothing, so the figure is mostly the cost of raising and dispatching.
    void Hit() { ++hits; }
};
// Registering the operation lets the listener find Hit by the name passed to AddListener below.
PANDAL_REGISTER(Tally, Component) { type.Operation("Hit", &Tally::Hit); }

static void GameEventRaise(benchmark::State& state)
{
    Log::SetEcho(false);
    const int listeners = static_cast<int>(state.range(0));
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    TGameEvent event;
    for (int i = 0; i < listeners; ++i) {
        SceneObject& object = scene.CreateObject("Listener");
        auto* tally = object.AddComponent<Tally>();
        test::AddListener(object, event, *tally, "Hit");
    }
    // Raised once before counting, so that allocations made only the first time are left out.
    event.Raise();
    const std::size_t before = AllocationCount();
    for (auto _ : state)
        event.Raise();
    // Read before the counters are filled in, since adding a counter can allocate as well.
    const std::size_t allocations = AllocationCount() - before;
    state.counters["allocs_per_raise"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // An inverted rate is time per item: 1,000 raises to 100 listeners in 1 ms come out as 10 ns.
    state.counters["ns_per_listener"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * listeners,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(GameEventRaise)->Arg(100);

} // namespace pandal::bench
