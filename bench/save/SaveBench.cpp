// Saving and loading the festival in the middle of day 1, as the bot leaves it
// at frame 1500 (a dozen tasks planned, a talk done, the clock running):
// writing the file's bytes, and reading them back into a running game; and
// Continue as a player meets it, in a game just started at the title, where
// the festival's scene is built for the first time, or was built ahead by the title.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "bot/Autoplay.h"
#include "common/BenchScene.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/save/SaveFile.h"
#include "platform/save/SaveGame.h"
#include "platform/save/SaveStore.h"

namespace pandal::bench {

namespace {

bool PlayTo(benchmark::State& state, Engine& engine, long long frame)
{
    Random::Seed(1);
    engine.AddContentDir(PANDAL_BUILD_CONTENT_DIR);
    if (!LoadShippedScene(state, engine, "title"))
        return false;
    Autoplay bot(engine, AutoplayStrategy::Careful, 1);
    bot.SetStopAtFrame(frame);
    bot.Run(400000);
    if (!bot.Stopped()) {
        state.SkipWithError("the bot did not reach the frame");
        return false;
    }
    return true;
}

} // namespace

static void SaveFestival(benchmark::State& state)
{
    Engine engine;
    if (!PlayTo(state, engine, 1500))
        return;
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string file = SaveFile::Encode(SaveGame::Capture(engine));
        bytes = file.size();
        benchmark::DoNotOptimize(file);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    Log::Clear();
}
BENCHMARK(SaveFestival)->Unit(benchmark::kMillisecond);

static void LoadFestival(benchmark::State& state)
{
    Engine engine;
    if (!PlayTo(state, engine, 1500))
        return;
    const std::string file = SaveFile::Encode(SaveGame::Capture(engine));
    for (auto _ : state) {
        Json saved;
        std::string why;
        if (!SaveFile::Decode(file, saved, why) || !SaveGame::Restore(engine, saved, why)) {
            state.SkipWithError(why.c_str());
            return;
        }
    }
    Log::Clear();
}
BENCHMARK(LoadFestival)->Unit(benchmark::kMillisecond);

// The title's frames until the festival built ahead is ready, each spending
// `milliseconds` on it (the web's way); the slowest of them.
static double ReadyOverFrames(Engine& engine, long long milliseconds)
{
    using Clock = std::chrono::steady_clock;
    engine.SpreadScenePreparing(milliseconds / 1000.0);
    engine.PrepareScene("festival");
    double longest = 0;
    for (int frame = 0; !engine.PreparedScene() && frame < 100000; ++frame) {
        const Clock::time_point start = Clock::now();
        engine.Step(1.0f / 60);
        longest = std::max(longest, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return longest;
}

// The title's longest frame while it builds the festival ahead: in one go
// (range 0), or 2 ms a frame (2). The time is that frame's.
static void TitleFrameWhileFestivalBuiltAhead(benchmark::State& state)
{
    for (auto _ : state) {
        auto engine = std::make_unique<Engine>();
        engine->AddContentDir(PANDAL_BUILD_CONTENT_DIR);
        if (!LoadShippedScene(state, *engine, "title"))
            return;
        double longest = 0;
        if (state.range(0) == 0) {
            const auto start = std::chrono::steady_clock::now();
            engine->PrepareScene("festival");
            engine->Step(1.0f / 60);
            longest = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        } else {
            longest = ReadyOverFrames(*engine, state.range(0));
        }
        if (!engine->PreparedScene()) {
            state.SkipWithError("the festival was not built ahead");
            return;
        }
        state.SetIterationTime(longest);
    }
    Log::Clear();
}
BENCHMARK(TitleFrameWhileFestivalBuiltAhead)->Arg(0)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// Tapped at once (range 0), once the title has built the festival ahead (1),
// in one go or over frames of this many milliseconds (second range), or once it
// has also read the save ahead (2): read from a save folder, as Continue does.
static void ContinueFromTitle(benchmark::State& state)
{
    const bool readied = state.range(0) >= 1, readAhead = state.range(0) == 2;
    const std::filesystem::path saves = std::filesystem::temp_directory_path() / "pandal-bench-continue";
    std::string file;
    {
        Engine engine;
        if (!PlayTo(state, engine, 1500))
            return;
        file = SaveFile::Encode(SaveGame::Capture(engine));
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        engine->AddContentDir(PANDAL_BUILD_CONTENT_DIR);
        if (!LoadShippedScene(state, *engine, "title"))
            return;
        std::string why;
        if (readAhead) {
            engine->SetSaveStore(MakeFolderSaveStore(saves.string()));
            engine->Saves()->Write(file, why);
        }
        if (readied && state.range(1) == 0)
            engine->PrepareScene("festival");
        else if (readied)
            ReadyOverFrames(*engine, state.range(1));
        if (readAhead) {
            engine->PrepareRestore();
            for (int frame = 0; !engine->RestorePrepared() && frame < 100000; ++frame)
                engine->Step(1.0f / 60);
        }
        state.ResumeTiming();
        Json saved;
        const bool restored = readAhead ? engine->RestoreSave(why)
                                        : SaveFile::Decode(file, saved, why) && SaveGame::Restore(*engine, saved, why);
        if (!restored) {
            state.SkipWithError(why.c_str());
            return;
        }
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(saves);
    Log::Clear();
}
BENCHMARK(ContinueFromTitle)->Args({0, 0})->Args({1, 0})->Args({1, 2})->Args({2, 0})->Args({2, 2})->Unit(benchmark::kMillisecond);

} // namespace pandal::bench
