// Loads the input as a saved state of one story and plays on from it. A refused
// state must surface as StoryError; a state that loads must save to one that loads
// again and saves the same. Anything else (a crash, a sanitizer report, a hang) is
// a finding.
#include "ink/Story.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

constexpr int kMaxLines = 64;
constexpr int kMaxChoices = 16;

const std::string& StoryJson()
{
    static const std::string json = [] {
        std::ifstream in(PANDAL_INK_STATE_FUZZ_STORY, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in || text.str().empty()) std::abort();
        return text.str();
    }();
    return json;
}

void Play(ink::Story& story, size_t policy)
{
    int lines = 0;
    for (int point = 0; point < kMaxChoices; ++point) {
        while (story.CanContinue() && lines++ < kMaxLines) story.Continue();
        const auto& choices = story.CurrentChoices();
        if (lines >= kMaxLines || choices.empty()) return;
        policy = policy * 6364136223846793005ull + 1442695040888963407ull;
        story.ChooseChoiceIndex(static_cast<int>((policy >> 33) % choices.size()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view state(reinterpret_cast<const char*>(data), size);
    ink::Story story(StoryJson());
    story.SetAllowExternalFunctionFallbacks(true);
    try {
        story.LoadStateJson(state);
    } catch (const ink::StoryError&) {
        return 0;
    }
    const std::string saved = story.SaveStateJson();
    ink::Story again(StoryJson());
    try {
        again.LoadStateJson(saved);
    } catch (const ink::StoryError&) {
        std::abort(); // our own save refused
    }
    if (again.SaveStateJson() != saved) std::abort();
    try {
        Play(story, size);
    } catch (const ink::StoryError&) {
    }
    return 0;
}
