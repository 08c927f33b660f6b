// Loads the input as a compiled story and plays it. Every fault must surface as
// StoryError; anything else (a crash, a sanitizer report, a hang) is a finding.
//
// The choices come from a hash of the input, so the same input always plays the same
// way and a mutation that keeps the story valid can also change the path it takes.
#include "ink/Story.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

constexpr int kMaxLines = 256;
constexpr int kMaxChoices = 32;

uint64_t Hash(const uint8_t* data, size_t size)
{
    uint64_t hash = 1469598103934665603ull; // FNV-1a
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 1099511628211ull;
    return hash;
}

void Play(ink::Story& story, uint64_t policy)
{
    int lines = 0;
    for (int choicePoint = 0; choicePoint < kMaxChoices; ++choicePoint) {
        while (story.CanContinue() && lines++ < kMaxLines) {
            story.Continue();
            story.CurrentTags();
        }
        if (lines >= kMaxLines)
            return;
        const auto& choices = story.CurrentChoices();
        if (choices.empty())
            return;
        policy = policy * 6364136223846793005ull + 1442695040888963407ull;
        story.ChooseChoiceIndex(static_cast<int>((policy >> 33) % choices.size()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint64_t policy = Hash(data, size);
    try {
        ink::Story story(std::string_view(reinterpret_cast<const char*>(data), size));
        story.SetAllowExternalFunctionFallbacks(true);
        story.SetRandomSeed(static_cast<int>(policy & 0xffff));
        Play(story, policy);
        // The reset path replays the opening once more from a clean state.
        story.ResetState();
        Play(story, policy >> 7);
    } catch (const ink::StoryError&) {
    }
    return 0;
}
