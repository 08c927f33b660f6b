// Saving and loading the state of each of the festival's stories, stopped at the
// first choice point of its knot that leaves the most state behind.
//   build/release/bench/ink/bench_ink_state
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "ink/Story.h"

namespace {

// Times turning a story's state into JSON and reading it back, for four stories. Both benchmarks
// first have StoryMidConversation walk the knots of the story and keep the instance to measure,
// all before the timed loop. SaveState then serialises that one story over and over; LoadState
// takes its saved text once and loads it repeatedly into a second story made from the same JSON.
std::string Load(const std::string& name)
{
    std::ifstream in(std::string(PANDAL_STORIES_JSON_DIR) + "/" + name + ".json", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::unique_ptr<ink::Story> NewStory(const std::string& json)
{
    auto story = std::make_unique<ink::Story>(json);
    for (const std::string& name : story->DeclaredExternals()) {
        // Externals answer 1 whatever their arguments, so the stories run without the game, and
        // every branch that asks one gets the same answer on each run.
        story->BindExternalFunction(name, [](const std::vector<ink::Value>&) { return ink::Value::Int(1); });
    }
    return story;
}

// The story at the choice point with the largest saved state over its knots.
std::unique_ptr<ink::Story> StoryMidConversation(const std::string& json)
{
    std::unique_ptr<ink::Story> best;
    size_t bestSize = 0;
    auto story = NewStory(json);
    std::vector<std::string> knots = story->KnotNames();
    // The empty name stands for the story's default start: the loop skips ChoosePath for it and
    // just continues.
    knots.insert(knots.begin(), std::string());
    for (const std::string& knot : knots) {
        auto candidate = NewStory(json);
        try {
            if (!knot.empty()) candidate->ChoosePath(knot);
            candidate->ContinueMaximally();
        } catch (const ink::StoryError&) {
            // A knot that throws is passed over and the rest are still tried.
            continue;
        }
        if (candidate->CurrentChoices().empty()) continue;
        size_t size = candidate->SaveStateJson().size();
        // On equal sizes the earlier knot stays. If no knot stops at a choice, best stays null and
        // the callers skip the benchmark.
        if (size > bestSize) {
            bestSize = size;
            best = std::move(candidate);
        }
    }
    return best;
}

void SaveState(benchmark::State& state, const char* name)
{
    auto story = StoryMidConversation(Load(name));
    if (!story) return state.SkipWithError("no choice point");
    size_t bytes = 0;
    for (auto _ : state) {
        std::string saved = story->SaveStateJson();
        bytes = saved.size();
        benchmark::DoNotOptimize(saved);
    }
    state.counters["bytes"] = double(bytes);
}

void LoadState(benchmark::State& state, const char* name)
{
    const std::string json = Load(name);
    auto story = StoryMidConversation(json);
    if (!story) return state.SkipWithError("no choice point");
    const std::string saved = story->SaveStateJson();
    auto fresh = NewStory(json);
    for (auto _ : state) fresh->LoadStateJson(saved);
    state.counters["bytes"] = double(saved.size());
}

// The last semicolon is left to the place of use.
#define PANDAL_STATE_BENCH(story, name)                                              \
    BENCHMARK_CAPTURE(SaveState, story, name)->Unit(benchmark::kMicrosecond); \
    BENCHMARK_CAPTURE(LoadState, story, name)->Unit(benchmark::kMicrosecond)

PANDAL_STATE_BENCH(chat, "chat");
PANDAL_STATE_BENCH(venue, "venue");
PANDAL_STATE_BENCH(mentor, "mentor");
PANDAL_STATE_BENCH(videocall, "videocall");

} // namespace
