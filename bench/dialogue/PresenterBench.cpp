// The venue presenter on the festival scene: one line shown (continue, speaker
// split, portrait, the dialogue box laid out) and one choice set offered on
// the four buttons after a click.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "common/BenchScene.h"
#include "dialogue/InkWrapperVenue.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace pandal::bench {
namespace {

struct Festival {
    Engine engine;
    InkWrapperVenue* venue = nullptr;
    RectTransform* box = nullptr;
    RectTransform* choices = nullptr;

    bool Load(benchmark::State& state)
    {
        engine.AddContentDir(PANDAL_BUILD_CONTENT_DIR);
        if (!LoadShippedScene(state, engine, "festival"))
            return false;
        engine.Step(Time::FixedDeltaTime());
        SceneObject* venueObject = engine.CurrentScene()->Find("Dialogue/Venue");
        venue = venueObject ? venueObject->GetComponent<InkWrapperVenue>() : nullptr;
        std::ifstream in(PANDAL_BENCH_STORY, std::ios::binary);
        const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!venue || json.empty()) {
            state.SkipWithError("no venue presenter or no benchmark story");
            return false;
        }
        // The lines call nothing, so the story goes in without bindings.
        venue->story = std::make_unique<ink::Story>(json);
        box = engine.CurrentScene()->Find("Dialogue/Venue/DialogBox")->GetComponent<RectTransform>();
        choices = engine.CurrentScene()->Find("Dialogue/Venue/Choices")->GetComponent<RectTransform>();
        return true;
    }
};

void VenueLine(benchmark::State& state)
{
    Festival f;
    if (!f.Load(state))
        return;
    f.venue->StartAtKnot("lines");
    for (auto _ : state) {
        f.venue->RefreshView();
        LayoutRebuilder::ForceRebuildLayoutImmediate(*f.box);
        Log::Clear();
    }
}
BENCHMARK(VenueLine)->Unit(benchmark::kMicrosecond);

void VenueChoiceOnFourButtons(benchmark::State& state)
{
    Festival f;
    if (!f.Load(state))
        return;
    f.venue->StartAtKnot("choices");
    f.venue->RefreshView(); // the four choices are on offer
    int pick = 0;
    for (auto _ : state) {
        f.venue->OnClickChoiceButton(pick); // chosen: the question shows again
        f.venue->RefreshView();             // and its four choices are offered
        LayoutRebuilder::ForceRebuildLayoutImmediate(*f.choices);
        pick = (pick + 1) % 4;
        Log::Clear();
    }
}
BENCHMARK(VenueChoiceOnFourButtons)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace pandal::bench
