// Loads the input as a compiled story and plays it. Every fault must surface as
// StoryError; anything else (a crash, a sanitizer report, a hang) is a finding.
//
// The choices come from a hash of the input, so the same input always plays the same
// way and a mutation that keeps the story valid can also change the path it takes.
#include "ink/Story.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Lines over all phases of one input, and the work they may do together: each call
// is bounded by the runtime's step budget, and the run stops starting new calls once
// its steps pass a few budgets' worth, so a slow input cannot take many budgets.
constexpr int kMaxLines = 128;
constexpr long kMaxRunSteps = 12000000;
constexpr int kMaxChoices = 32;

uint64_t Hash(const uint8_t* data, size_t size)
{
    uint64_t hash = 1469598103934665603ull; // FNV-1a
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 1099511628211ull;
    return hash;
}

void Play(ink::Story& story, uint64_t policy, int& lines)
{
    for (int choicePoint = 0; choicePoint < kMaxChoices; ++choicePoint) {
        while (story.CanContinue() && lines++ < kMaxLines && story.StepsTaken() < kMaxRunSteps) {
            story.Continue();
            story.CurrentTags();
        }
        if (lines >= kMaxLines || story.StepsTaken() >= kMaxRunSteps)
            return;
        const auto& choices = story.CurrentChoices();
        if (choices.empty())
            return;
        policy = policy * 6364136223846793005ull + 1442695040888963407ull;
        story.ChooseChoiceIndex(static_cast<int>((policy >> 33) % choices.size()));
    }
}

// Runs one phase of play; after a StoryError the story is reset, which is all it allows.
template <typename Phase>
void Attempt(ink::Story& story, Phase phase)
{
    try {
        phase();
    } catch (const ink::StoryError&) {
        story.ResetState();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint64_t policy = Hash(data, size);
    int lines = 0;
    try {
        ink::Story story(std::string_view(reinterpret_cast<const char*>(data), size));
        story.SetAllowExternalFunctionFallbacks(true);
        story.SetRandomSeed(static_cast<int>(policy & 0xffff));
        Attempt(story, [&] { Play(story, policy, lines); });
        // A jump into a knot the input picks, and a call of it as a function.
        const std::vector<std::string> knots = story.KnotNames();
        if (!knots.empty()) {
            const std::string& knot = knots[(policy >> 17) % knots.size()];
            Attempt(story, [&] {
                story.ChoosePath(knot);
                Play(story, policy >> 7, lines);
            });
            if (story.HasFunction(knot) && story.StepsTaken() < kMaxRunSteps)
                Attempt(story, [&] { story.EvaluateFunction(knot, {ink::Value::Int(1)}); });
        }
        story.ResetState();
        Attempt(story, [&] { Play(story, policy >> 3, lines); });
    } catch (const ink::StoryError&) {
    }
    return 0;
}
