// One call of the story runtime on stories written to make it work hard: no
// story under 64 KB may make a call take more than a second.
//   build/release/bench/ink/bench_ink
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "ink/Story.h"

namespace {

std::string Load(const char* name)
{
    std::ifstream in(std::string(PANDAL_HOSTILE_JSON_DIR) + "/" + name + ".json", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A function 30000 calls deep printing a line at every level.
void DeepFramesFunction(benchmark::State& state)
{
    const std::string json = Load("deep-frames");
    for (auto _ : state) {
        ink::Story story(json);
        std::string text;
        benchmark::DoNotOptimize(story.EvaluateFunction("descend", {ink::Value::Int(0)}, &text));
    }
}
BENCHMARK(DeepFramesFunction)->Unit(benchmark::kMillisecond);

// Continue until the runtime refuses: a loop with no output, and one rebuilding a huge list.
void RefusedLine(benchmark::State& state, const char* name)
{
    const std::string json = Load(name);
    for (auto _ : state) {
        ink::Story story(json);
        try {
            story.Continue();
            state.SkipWithError("the story was not refused");
        } catch (const ink::StoryError&) {
        }
    }
}
BENCHMARK_CAPTURE(RefusedLine, runaway, "runaway")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RefusedLine, huge_list, "huge-list")->Unit(benchmark::kMillisecond);

} // namespace
