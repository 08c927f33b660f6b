// Malformed and hostile story JSON gives StoryError: never a crash, a hang or a runaway.
#include "StoryFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace ink::test {
namespace {

// Feeds malformed or odd story JSON to Story and checks that it ends in a StoryError with a
// message or, where a table allows it, in a survived play. The table tests take each JSON from a
// fixture or a small template and pass it to LoadAndPlay, which folds loading and playing into one
// Outcome. The tests on function calls and on the step budget drive Story directly, because they
// look at a returned value, its text or a single Continue.
struct Outcome {
    bool failed = false;
    std::string message;
};

// Loads and plays (continue, then the first choice) for a bounded number of steps;
// with a chunk size, the JSON is read that many bytes at a time.
Outcome LoadAndPlay(const std::string& json, size_t chunk = 0)
{
    try {
        std::unique_ptr<Story> loaded = chunk ? std::make_unique<Story>(Pieces(json, chunk)) : std::make_unique<Story>(json);
        Story& story = *loaded;
        story.SetAllowExternalFunctionFallbacks(true);
        for (int step = 0; step < 200; ++step) {
            while (story.CanContinue())
                story.Continue();
            if (story.CurrentChoices().empty())
                break;
            story.ChooseChoiceIndex(0);
        }
    } catch (const StoryError& e) {
        return {true, e.what()};
    }
    return {};
}

// A well-formed story around one root container's content.
std::string WithRoot(const std::string& content)
{
    // The content goes in raw and must not end in a comma, since one follows it here: [] gives a
    // root of [[],"done",null].
    return R"({"inkVersion":21,"root":[)" + content + R"(,"done",null],"listDefs":{}})";
}

std::string Repeat(const std::string& piece, size_t times)
{
    std::string out;
    out.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

std::string WithVersion(std::string json, const std::string& version)
{
    // The key is matched to the letter, without spaces. Spelled otherwise, the JSON would come
    // back unchanged and the version rows would play a good story and fail.
    const std::string key = "\"inkVersion\":21";
    const size_t at = json.find(key);
    if (at == std::string::npos)
        return json;
    // An empty version renames the key instead of cutting it out, so the neighbouring commas still
    // fit and the absent version is the only fault.
    return json.replace(at, key.size(), version.empty() ? std::string("\"unversioned\":0") : "\"inkVersion\":" + version);
}

struct Case {
    const char* name;
    std::string json;
};

TEST(BadInputTest, RefusedWithStoryError)
{
    const std::string good = LoadStoryJson("state");
    const size_t deep = 100000;
    const Case cases[] = {
        {"empty", ""},
        {"byte-order mark only", "\xEF\xBB\xBF"},
        {"open brace", "{"},
        {"truncated at a third", good.substr(0, good.size() / 3)},
        {"truncated at two thirds", good.substr(0, good.size() * 2 / 3)},
        {"truncated by one", good.substr(0, good.size() - 1)},
        {"trailing garbage", good + "x"},
        {"array", "[]"},
        {"number", "21"},
        {"string", "\"story\""},
        {"null", "null"},
        {"no version", WithVersion(good, "")},
        {"version 20", WithVersion(good, "20")},
        {"version 22", WithVersion(good, "22")},
        {"version 0", WithVersion(good, "0")},
        {"no root", R"({"inkVersion":21,"listDefs":{}})"},
        {"root a number", R"({"inkVersion":21,"root":5})"},
        {"empty root", R"({"inkVersion":21,"root":[]})"},
        {"binary operator on an empty stack", WithRoot(R"(["ev","+","/ev","done",null])")},
        {"end of evaluation never begun", WithRoot(R"(["/ev","done",null])")},
        {"function return at the top", WithRoot(R"(["~ret","done",null])")},
        {"tunnel return at the top", WithRoot(R"(["->->","done",null])")},
        {"unknown command", WithRoot(R"(["^a","frobnicate",null])")},
        {"unknown object", WithRoot(R"(["^a",{"frob":1},null])")},
        {"divert to a number", WithRoot(R"([{"->":5},null])")},
        {"divert to nowhere", WithRoot(R"([{"->":"nowhere"},null])")},
        {"function call to nowhere", WithRoot(R"j([{"f()":"nowhere"},null])j")},
        {"tunnel to nowhere", WithRoot(R"([{"->t->":"nowhere"},null])")},
        {"thread to nowhere", WithRoot(R"(["thread",{"->":"nowhere"},null])")},
        {"divert through a missing variable", WithRoot(R"([{"->":"v","var":true},null])")},
        {"choice to nowhere", WithRoot(R"(["ev","str","^x","/str","/ev",{"*":"nowhere","flg":4},"done",null])")},
        {"read count of nowhere", WithRoot(R"(["ev",{"CNT?":"nowhere"},"out","/ev",null])")},
        {"undeclared external", WithRoot(R"j(["ev",{"x()":"nope"},"/ev",null])j")},
        {"huge divert path", WithRoot(R"([{"->":")" + std::string(1 << 20, 'a') + R"("},null])")},
        {"huge unknown command", WithRoot(R"([")" + std::string(1 << 20, 'z') + R"(",null])")},
        {"control character where a line end's backslash goes", WithRoot("[\"\x01n\",null]")},
        {"huge unterminated string", R"({"inkVersion":21,"root":[["^)" + std::string(1 << 24, 'a')},
        {"deeply nested root", R"({"inkVersion":21,"root":)" + Repeat("[", deep) + Repeat("]", deep) + "}"},
        {"deeply nested content", WithRoot(Repeat("[", deep) + Repeat("]", deep))},
        {"divert loop with no output", LoadStoryJson("loop")},
        {"loop printing without a line end", WithRoot(R"(["^a",{"->":".^"},null])")},
        {"loop gluing without a line end", WithRoot(R"(["^a","<>",{"->":".^"},null])")},
        {"shuffle of an infinite count", WithRoot(R"(["ev",1,0,"/",3,"seq","/ev","done",null])")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = LoadAndPlay(c.json);
        EXPECT_TRUE(outcome.failed);
        EXPECT_FALSE(outcome.message.empty());
        // Read a piece at a time, it is refused the same, at the same byte.
        const Outcome streamed = LoadAndPlay(c.json, 5);
        EXPECT_TRUE(streamed.failed);
        EXPECT_EQ(streamed.message, outcome.message);
    }
}

TEST(BadInputTest, FunctionThatNeverReturnsIsRefused)
{
    // Each pass of chant prints a whole line before jumping back, unlike the loops above that
    // never end one. A limit that started afresh at every finished line would not stop it, so the
    // refusal must cover the whole call.
    Story story(R"({"inkVersion":21,"root":[["^Start.","\n","end",null],"done",)"
                R"({"chant":["^Jai Ma!","\n",{"->":".^"},null]}],"listDefs":{}})");
    std::string text;
    EXPECT_THROW(story.EvaluateFunction("chant", {}, &text), StoryError);
}

TEST(BadInputTest, VersionRefusalSaysSo)
{
    const Outcome outcome = LoadAndPlay(WithVersion(LoadStoryJson("state"), "20"));
    // Leaving out the first letter accepts both "Version" and "version". If the story were played
    // instead, the message would be empty and this check would fail too.
    EXPECT_NE(outcome.message.find("ersion"), std::string::npos) << outcome.message;
}

// The inkjs runtime plays these odd but parseable stories on; ours may play them or
// refuse them, but must survive either way.
TEST(BadInputTest, OddButParseableStoriesAreSurvived)
{
    const size_t deep = 100000;
    const Case cases[] = {
        {"output from an empty stack", WithRoot(R"(["ev","out","/ev","done",null])")},
        {"pop from an empty stack", WithRoot(R"(["pop","done",null])")},
        {"string end never begun", WithRoot(R"(["/str","done",null])")},
        {"variable name a number", WithRoot(R"(["ev",{"VAR?":3},"out","/ev",null])")},
        {"choice flags a string", WithRoot(R"(["ev","str","^x","/str","/ev",{"*":"0.c","flg":"x"},null])")},
        {"list a number", WithRoot(R"(["ev",{"list":5},"out","/ev",null])")},
        {"list definitions a number", R"({"inkVersion":21,"root":[["^a",null],"done",null],"listDefs":5})"},
        {"version a string", R"({"inkVersion":"21","root":[["^a",null],"done",null]})"},
        {"named content a number", R"({"inkVersion":21,"root":[["^a",null],"done",5]})"},
        {"assignment without a value", WithRoot(R"([{"VAR=":"x"},null])")},
        {"divert target to nowhere printed", WithRoot(R"(["ev",{"^->":"nowhere"},"out","/ev",null])")},
        {"deeply nested objects", R"({"inkVersion":21,"root":[["^a",null],"done",null],"listDefs":)" +
                                      Repeat(R"({"a":)", deep) + "1" + Repeat("}", deep) + "}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = LoadAndPlay(c.json);
        if (outcome.failed) {
            EXPECT_FALSE(outcome.message.empty());
        }
        const Outcome streamed = LoadAndPlay(c.json, 5);
        EXPECT_EQ(streamed.failed, outcome.failed);
        EXPECT_EQ(streamed.message, outcome.message);
    }
}

// A story read a byte or a few at a time (every string, escape and number split
// somewhere) plays and saves as the one read whole.
TEST(BadInputTest, StoryReadInPiecesPlaysAsTheWholeText)
{
    std::vector<std::string> stories;
    for (const char* name : {"saved-state", "observers", "state", "tags", "references"})
        stories.push_back(LoadStoryJson(name));
    // Escapes of every kind, a surrogate pair among them, and a text longer than a window of reading.
    stories.push_back(WithRoot(R"(["^Say \"hi\" \\ \/ \b\f\r\t \u00e9 \ud83e\udd8a \ud800x and )" + std::string(70000, 'w') +
                               R"(.","\n",["^Number ","ev",1.5e3,"out",-12,"out","/ev","\n",{"#n":"named \u0041"}],null])"));
    auto play = [](Story& story) {
        std::vector<std::string> seen;
        story.SetAllowExternalFunctionFallbacks(true);
        for (int step = 0; step < 50; ++step) {
            for (std::string& line : ContinueAll(story))
                seen.push_back(std::move(line));
            if (story.CurrentChoices().empty())
                break;
            story.ChooseChoiceIndex(0);
        }
        seen.push_back(story.SaveStateJson());
        return seen;
    };
    for (size_t s = 0; s < stories.size(); ++s) {
        SCOPED_TRACE(s);
        Story whole(stories[s]);
        const std::vector<std::string> expected = play(whole);
        for (size_t chunk : {size_t(1), size_t(7)}) {
            Story pieces(Pieces(stories[s], chunk));
            EXPECT_EQ(play(pieces), expected) << "read " << chunk << " bytes at a time";
        }
    }
}

TEST(BadInputTest, DeepCallStacksAreSharedByTheLookaheadAndFinish)
{
    Story story(LoadStoryJson("deep-frames"));
    std::string text;
    Value result = story.EvaluateFunction("descend", {Value::Int(0)}, &text);
    EXPECT_EQ(result.intValue, 30000);
    EXPECT_EQ(text.rfind("level 0\nlevel 1\n", 0), 0u);
    // The function's last newline is trimmed at its end, as the reference does.
    EXPECT_EQ(text.substr(text.size() - 23), "level 29998\nlevel 29999");
    // Levels 0 to 29999 make 30000 lines, but with the last newline trimmed only the 29999 between
    // them remain.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 29999);
    // The story's own flow is untouched by the call.
    EXPECT_EQ(story.Continue(), "Start.\n");
}

// Work that is not a step of its own still counts against the step budget: whole
// lists rebuilt in a loop, and a line re-read at every step of the lookahead for glue.
// The refused call's work is in the story's running total.
TEST(BadInputTest, WorkBeyondStepsCountsAgainstTheStepBudget)
{
    for (const char* name : {"huge-list", "glued-wide-words"}) {
        SCOPED_TRACE(name);
        Story story(LoadStoryJson(name));
        const long before = story.StepsTaken();
        try {
            story.Continue();
            ADD_FAILURE() << "the story ran to its line";
        } catch (const StoryError& e) {
            EXPECT_NE(std::string(e.what()).find("steps without finishing a line"), std::string::npos) << e.what();
        }
        EXPECT_GT(story.StepsTaken() - before, 3000000);
    }
}

} // namespace
} // namespace ink::test
