// The whole festival played by the careful bot, from the title to the result
// screen, headless: loading the content and the title scene is left out.
#include <benchmark/benchmark.h>

#include "bot/Autoplay.h"
#include "common/BenchScene.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace pandal::bench {

static void CarefulFestival(benchmark::State& state)
{
    Log::SetEcho(false);
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Random::Seed(1);
        Engine engine;
        engine.AddContentDir(PANDAL_BUILD_CONTENT_DIR);
        if (!LoadShippedScene(state, engine, "title"))
            return;
        Autoplay bot(engine, AutoplayStrategy::Careful, 1);
        state.ResumeTiming();
        AutoplayReport report = bot.Run(400000);
        state.PauseTiming();
        if (!report.reachedResult) {
            state.SkipWithError("the careful bot did not reach the result screen");
            return;
        }
        frames = report.frames;
        Log::Clear();
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(CarefulFestival)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace pandal::bench
