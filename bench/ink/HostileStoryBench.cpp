// The story runtime on stories written to make it work hard: no story under 64 KB
// may make one call take more than a second, nor the fuzz harness's whole run on it
// more than two.
//   build/release/bench/ink/bench_ink
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "ink/Story.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

const char* const kHostile[] = {"runaway", "huge-list", "deep-tunnels-glue", "wide-glue-tunnels", "string-contains",
                                "whitespace-after-big-line", "long-lookahead", "list-text", "budget-every-line"};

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

// The longest single call: each Continue, whether it ends in a line or is refused.
void LongestCall(benchmark::State& state, const char* name)
{
    const std::string json = Load(name);
    double longest = 0;
    for (auto _ : state) {
        ink::Story story(json);
        for (int line = 0; line < 64 && story.CanContinue(); ++line) {
            auto start = std::chrono::steady_clock::now();
            try {
                story.Continue();
            } catch (const ink::StoryError&) {
                line = 64;
            }
            longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }
    state.counters["longest_call_s"] = longest;
}

// The fuzz harness's whole run, as a fuzzer would make it on this input.
void HarnessRun(benchmark::State& state, const char* name)
{
    const std::string json = Load(name);
    for (auto _ : state) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(json.data()), json.size());
    }
}

void RegisterHostile()
{
    for (const char* name : kHostile) {
        benchmark::RegisterBenchmark((std::string("LongestCall/") + name).c_str(), LongestCall, name)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark((std::string("HarnessRun/") + name).c_str(), HarnessRun, name)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
}
const bool registered = (RegisterHostile(), true);

} // namespace
