// Saving and loading a story's state: a story saved anywhere and loaded into a
// fresh one plays on exactly as the unbroken story, and a spoilt state is refused
// with the story left as it was. (Against the reference runtime: corpus/.)
#include "StoryFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ink::test {
namespace {

const std::string& SavedStateJson()
{
    static const std::string json = LoadStoryJson("saved-state");
    return json;
}

// Plays with the given choices (then the first) and records every line and choice point.
// With saveEvery, the story is saved after each record and replaced by a fresh one loaded from it.
struct Playthrough {
    std::vector<std::string> transcript;
    std::vector<std::string> saves;
};

Playthrough Play(const std::vector<int>& choices, bool saveEvery)
{
    Playthrough run;
    auto story = std::make_unique<Story>(SavedStateJson());
    story->SetRandomSeed(11);
    auto afterRecord = [&] {
        if (!saveEvery) return;
        run.saves.push_back(story->SaveStateJson());
        auto fresh = std::make_unique<Story>(SavedStateJson());
        fresh->LoadStateJson(run.saves.back());
        EXPECT_EQ(fresh->SaveStateJson(), run.saves.back()) << "a loaded state saves differently";
        story = std::move(fresh);
    };
    for (size_t point = 0;; ++point) {
        while (story->CanContinue()) {
            std::string line = story->Continue();
            for (const std::string& tag : story->CurrentTags()) line += " #" + tag;
            run.transcript.push_back(line);
            afterRecord();
        }
        if (story->CurrentChoices().empty()) break;
        std::string offer = "?";
        for (const Choice& c : story->CurrentChoices()) offer += " [" + c.text + "]";
        run.transcript.push_back(offer);
        afterRecord();
        story->ChooseChoiceIndex(point < choices.size() ? choices[point] : 0);
    }
    run.transcript.push_back("visits " + std::to_string(story->VisitCountAtPath("gate")) + ", turn " +
                             std::to_string(story->CurrentTurnIndex()) + ", " + story->GetVariable("visited").ToString());
    return run;
}

TEST(StateJsonTest, SavedAndLoadedAtEveryStepThePlayIsUnchanged)
{
    // Paths through the tunnel's choice, the threads' choices and the variable divert.
    const std::vector<std::vector<int>> paths = {{0, 0}, {1, 2}, {0, 1}, {1, 3}};
    std::string allSaves;
    for (const auto& path : paths) {
        Playthrough unbroken = Play(path, false);
        Playthrough saved = Play(path, true);
        EXPECT_EQ(saved.transcript, unbroken.transcript);
        for (const std::string& s : saved.saves) allSaves += s;
    }
    // The story reaches what a state must carry.
    for (const char* part : {"\"type\":0,\"temp\":{\"wanted\"", "\"type\":1,\"temp\":{\"n\":3", "{\"^var\":\"count\",\"ci\":1}",
                             "{\"list\":{\"stalls.chai\":3}}", "\"choiceThreads\":{\"", "\"tags\":[\"buy\"]", "\"price\":1.25",
                             "\"turnIndices\":{\"gate\""}) {
        EXPECT_NE(allSaves.find(part), std::string::npos) << part;
    }
}

// The reference leaves out values as declared and counts of nothing: loaded into a
// story already played, they are the declared ones, not the story's own.
TEST(StateJsonTest, WhatAStateLeavesOutIsAsDeclared)
{
    Story played(SavedStateJson());
    const std::string start = played.SaveStateJson();
    while (played.CanContinue()) played.Continue();
    played.ChooseChoiceIndex(0);
    while (played.CanContinue()) played.Continue();
    ASSERT_EQ(played.GetVariable("coins"), Value::Int(5));
    std::string state = start;
    state.replace(state.find("\"coins\":7,"), 10, "");
    played.LoadStateJson(state);
    EXPECT_EQ(played.GetVariable("coins"), Value::Int(7));
    EXPECT_EQ(played.VisitCountAtPath("browse"), 0);
    EXPECT_EQ(played.SaveStateJson(), start);
}

// One way to spoil a good state, and what the refusal must say.
struct Spoilt {
    const char* name;
    std::string from; // replaced in the good state (empty: the whole state)
    std::string to;
    const char* message;
};

TEST(StateJsonTest, SpoiltStatesAreRefusedAndTheStoryIsLeftAsItWas)
{
    Story story(SavedStateJson());
    story.SetRandomSeed(11);
    while (story.CanContinue()) story.Continue();
    const std::string good = story.SaveStateJson();
    ASSERT_NE(good.find("\"wanted\":{\"list\""), std::string::npos) << good;

    const std::vector<Spoilt> cases = {
        {"not JSON", "", "not a state", "bad story state"},
        {"text after it", "", good + "}", "text after the state"},
        {"another save version", "\"inkSaveVersion\":10", "\"inkSaveVersion\":11", "inkSaveVersion"},
        {"a path to nowhere", "\"cPath\":\"gate.0\"", "\"cPath\":\"gate.bazaar\"", "no content at 'gate.bazaar'"},
        {"an index past the container", "\"idx\":", "\"idx\":9999", "should be a whole number"},
        {"a frame type only a running game call has", "\"type\":0", "\"type\":2", "type"},
        {"an undeclared global", "\"coins\":", "\"rupees\":", "declares no such variable"},
        {"an unknown temporary", "\"wanted\":", "\"unwanted\":", "no variable 'unwanted'"},
        {"an item of no list", "\"stalls.chai\"", "\"stalls.tea\"", "no such list item"},
        {"an item with another value", "\"stalls.chai\":3", "\"stalls.chai\":4", "gives this item the value 3"},
        {"a list item given twice", "{\"stalls.chai\":3}", "{\"stalls.chai\":3,\"stalls.chai\":3}", "given twice"},
        {"a choice's thread under another's index", "\"threadIndex\":1,", "\"threadIndex\":5,", "index is not its key"},
        {"a choice's thread gone", "\"originalThreadIndex\":", "\"originalThreadIndex\":77", "no thread 77"},
        {"a number where a text goes", "\"currentFlowName\":\"DEFAULT_FLOW\"", "\"currentFlowName\":5", "should be a string"},
        {"a text where a count goes", "\"turnIdx\":", "\"turnIdx\":\"a\",\"x\":", "turnIdx"},
        {"a turn count past an int", "\"turnIdx\":", "\"turnIdx\":1e12,\"x\":", "whole number"},
        {"no threads", "\"threads\":[", "\"threads\":[],\"x\":[", "at least one thread"},
        {"a value that is a command", "\"outputStream\":[", "\"outputStream\":[\"ev\",", "'ev' is not a value"},
        {"no value at all", "\"coins\":7", "\"coins\":null", "null is not a value"},
        {"a divert to nowhere", "\"next_stop\":{\"^->\":\"gate\"}", "\"next_stop\":{\"^->\":\"gate.nowhere\"}", "no content"},
        {"nesting past any state", "\"evalStack\":[]", "\"evalStack\":" + std::string(200, '[') + std::string(200, ']'), "too deep"},
        {"larger than any state", "", std::string(5 << 20, ' '), "larger than"},
        {"a second flow", "\"flows\":{", "\"flows\":{\"other\":{},", "more than one flow"},
    };
    for (const Spoilt& c : cases) {
        std::string state = good;
        if (c.from.empty()) {
            state = c.to;
        } else {
            size_t at = state.find(c.from);
            ASSERT_NE(at, std::string::npos) << c.name;
            state.replace(at, c.from.size(), c.to);
        }
        try {
            story.LoadStateJson(state);
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const StoryError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
        EXPECT_EQ(story.SaveStateJson(), good) << c.name;
    }

    // Cut short anywhere, a state never loads.
    for (size_t length = 0; length < good.size(); length += 3) {
        EXPECT_THROW(story.LoadStateJson(std::string_view(good).substr(0, length)), StoryError) << length;
    }
    EXPECT_EQ(story.SaveStateJson(), good);

    // A good state also mends a story a fault has stopped.
    EXPECT_THROW(story.ChoosePath("bazaar"), StoryError);
    story.LoadStateJson(good);
    story.ChooseChoiceIndex(1);
    EXPECT_EQ(story.Continue(), "Haggling.\n");
}

} // namespace
} // namespace ink::test
