// External functions: when they run under lookahead, the values that cross, fallbacks.
#include "StoryFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

namespace ink::test {
namespace {

// Binds C++ functions to the externals that compiled stories declare, then checks when they are
// called, which values cross in each direction and when an ink fallback runs instead. Bindings,
// fallback permission and any jump or variable write are set up before the first Continue, which
// checks the externals. Bound lambdas record into local vectors during Continue, and the tests
// compare those records with the lines produced. The helpers fill in the externals a test has no
// interest in, so that this check passes.
Value Nothing(const std::vector<Value>&) { return Value{}; }

// The first continue checks every declared external, so unused ones need a binding too.
void BindIdle(Story& story, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        story.BindExternalFunction(name, Nothing);
}

// Binds the externals of the opening lines, recording each call.
void BindOpening(Story& story, std::vector<std::string>& calls, bool lookaheadSafe)
{
    // The lambdas keep a reference to the caller's vector, which must therefore outlive every
    // later Continue on this story. The argument is recorded too, so act(1) appears as "act 1".
    story.BindExternalFunction("act", [&calls](const std::vector<Value>& arguments) {
        calls.push_back("act " + arguments.at(0).ToString());
        return Value{};
    }, lookaheadSafe);
    story.BindExternalFunction("add", [&calls](const std::vector<Value>& arguments) {
        calls.push_back("add");
        return Value::Int(arguments.at(0).intValue + arguments.at(1).intValue);
    }, lookaheadSafe);
    // mul is left unbound on purpose of no binding here, so a caller must either bind it or allow
    // fallbacks before continuing.
    BindIdle(story, {"inspect", "give"});
}

// After "First line." the runtime looks ahead for glue and meets ~ act(1). The inkjs
// runtime calls a lookahead-safe function there and again once the line is really
// continued; an unsafe one ends the lookahead and runs once, with its own line.
TEST(ExternalsTest, LookaheadDecidesWhenABoundFunctionRuns)
{
    struct Case {
        bool lookaheadSafe;
        std::vector<std::string> callsAfterFirstLine;
        std::vector<std::string> callsAfterSecondLine;
    };
    // Both columns are running totals, since calls is not cleared between lines. In the safe row
    // "act 1" appears once from the lookahead and again from the real second line, while add
    // appears once because the lookahead ended before reaching it.
    const Case cases[] = {
        {false, {}, {"act 1", "add"}},
        {true, {"act 1"}, {"act 1", "act 1", "add"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lookaheadSafe ? "lookahead-safe" : "not lookahead-safe");
        Story story(LoadStoryJson("externals"));
        std::vector<std::string> calls;
        // Needed for mul, which has no binding here. Its ink fallback produces "Product 12.",
        // which is why that line adds nothing to calls.
        story.SetAllowExternalFunctionFallbacks(true);
        BindOpening(story, calls, c.lookaheadSafe);
        EXPECT_EQ(story.Continue(), "First line.\n");
        EXPECT_EQ(calls, c.callsAfterFirstLine);
        EXPECT_EQ(story.Continue(), "Second line 5.\n");
        EXPECT_EQ(calls, c.callsAfterSecondLine);
        EXPECT_EQ(story.Continue(), "Product 12.\n");
        EXPECT_EQ(calls, c.callsAfterSecondLine);
    }
}

// Met during the lookahead, an unsafe function ends the line before the glue that
// follows it, as in the inkjs runtime; a safe one lets the glue join the lines.
TEST(ExternalsTest, UnsafeFunctionBeforeGlueEndsTheLine)
{
    struct Case {
        bool lookaheadSafe;
        std::vector<std::pair<std::string, std::vector<int>>> linesAndCalls;
    };
    // In the safe row act(1) is recorded once although it ran during the lookahead: the glue makes
    // that run part of the same line, so it is not repeated. In the unsafe row the first line ends
    // with no calls, and act(1) runs with "glued." instead.
    const Case cases[] = {
        {false, {{"First\n", {}}, {"glued.\n", {1}}, {"Second 20 inline.\n", {1, 2}},
                 {"Third 30 after glue.\n", {1, 2, 3}}, {"End.\n", {1, 2, 3}}}},
        {true, {{"First glued.\n", {1}}, {"Second 20 inline.\n", {1, 2}},
                {"Third 30 after glue.\n", {1, 2, 3}}, {"End.\n", {1, 2, 3}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lookaheadSafe ? "lookahead-safe" : "not lookahead-safe");
        Story story(LoadStoryJson("glue"));
        std::vector<int> calls;
        story.BindExternalFunction("act", [&calls](const std::vector<Value>& arguments) {
            calls.push_back(arguments.at(0).intValue);
            // Returning ten times the argument keeps the two apart in the output: act(2) is
            // recorded as 2 but printed as 20.
            return Value::Int(arguments.at(0).intValue * 10);
        }, c.lookaheadSafe);
        for (const auto& [line, callsSoFar] : c.linesAndCalls) {
            ASSERT_TRUE(story.CanContinue());
            EXPECT_EQ(story.Continue(), line);
            EXPECT_EQ(calls, callsSoFar);
        }
        EXPECT_FALSE(story.CanContinue());
    }
}

TEST(ExternalsTest, ValuesCrossAsInkValues)
{
    Story story(LoadStoryJson("externals"));
    std::vector<Value> received;
    story.BindExternalFunction("inspect", [&](const std::vector<Value>& arguments) {
        received.push_back(arguments.at(0));
        return Value{};
    });
    // give uses its argument as an index into this array, so the story has to pass 0 to 3. Each
    // position holds a different kind of value.
    const Value given[] = {Value::Int(7), Value::Float(2.5f), Value::String("word"), Value::Bool(true)};
    story.BindExternalFunction("give", [&](const std::vector<Value>& arguments) {
        return given[arguments.at(0).intValue];
    });
    BindIdle(story, {"act", "add"});
    story.SetAllowExternalFunctionFallbacks(true);
    // Jumping before the first Continue skips the opening lines, so received holds only what this
    // path passes to inspect.
    story.ChoosePath("types");

    EXPECT_EQ(ContinueAll(story), (std::vector<std::string>{"Given 7 2.5 word true.\n", "yes 8 5 word!\n"}));

    // ASSERT stops the test here on a wrong count, before the fixed indexes below could read past
    // the end.
    ASSERT_EQ(received.size(), 7u);
    EXPECT_EQ(received[0], Value::Int(7));
    EXPECT_EQ(received[1], Value::Float(-2.5f));
    EXPECT_EQ(received[2], Value::String("text"));
    EXPECT_EQ(received[3], Value::Bool(true));
    EXPECT_EQ(received[4], Value::DivertTarget("types"));
    EXPECT_EQ(received[5].kind, Value::Kind::List);
    const std::vector<std::pair<std::string, int>> palette = {{"red", 1}, {"blue", 3}};
    ASSERT_EQ(received[5].listItems.size(), palette.size());
    // The value is checked apart from the position: blue is second in the list but carries 3, so
    // numbering the items in order would not pass.
    for (size_t i = 0; i < palette.size(); ++i) {
        EXPECT_EQ(received[5].listItems[i].originName, "colours");
        EXPECT_EQ(received[5].listItems[i].itemName, palette[i].first);
        EXPECT_EQ(received[5].listItems[i].value, palette[i].second);
    }
    EXPECT_EQ(received[5].ToString(), "red, blue");
    EXPECT_EQ(received[6].kind, Value::Kind::List);
    EXPECT_TRUE(received[6].listItems.empty());
}

TEST(ExternalsTest, ListsFromTheGame)
{
    const Value flowersAndSweets = List({{"stock", "flowers", 2}, {"stock", "sweets", 3}}, {"stock"});
    const Value flowers = List({{"stock", "flowers", 2}}, {"stock"});
    struct Case {
        const char* name;
        Value picked;
        const Value* stock; // nullptr: left as declared
        std::vector<std::string> lines;
    };
    // In the first row sweets is the maximum because its value 3 beats the 2 of flowers. In the
    // second the picked list is empty, so both it and its maximum print as nothing, while the
    // stock line shows the variable set from outside.
    const Case cases[] = {
        {"returned", flowersAndSweets, nullptr,
         {"Stock lamps, sweets, held .\n", "Held flowers, sweets, max sweets.\n", "Gate.\n"}},
        {"empty, and a variable set", List({}, {"stock"}), &flowers,
         {"Stock flowers, held .\n", "Held , max .\n", "Gate.\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Story story(LoadStoryJson("lists"));
        story.BindExternalFunction("pick", [&c](const std::vector<Value>&) { return c.picked; });
        if (c.stock != nullptr)
            story.SetVariable("stock", *c.stock);
        EXPECT_EQ(ContinueAll(story), c.lines);
    }
}

// mul has an ink fallback, add has none. As in the inkjs runtime, the first continue checks
// every declared external, so a missing one fails before any line; the messages are its own.
TEST(ExternalsTest, FallbacksRunOnlyWhenAllowed)
{
    struct Case {
        const char* name;
        bool allowFallbacks;
        bool bindAdd;
        bool bindMul;
        std::vector<std::string> lines;
        const char* error; // nullptr: plays to the end
    };
    // The bound mul adds 1 to the product, so 13 means the binding ran and 12 means the ink
    // fallback did.
    const Case cases[] = {
        {"fallback used", true, true, false, {"First line.\n", "Second line 5.\n", "Product 12.\n"}, nullptr},
        {"binding wins over fallback", true, true, true, {"First line.\n", "Second line 5.\n", "Product 13.\n"}, nullptr},
        {"all bound, fallbacks off", false, true, true, {"First line.\n", "Second line 5.\n", "Product 13.\n"}, nullptr},
        {"fallbacks off", false, true, false, {}, "Missing function binding for external: 'mul'  (ink fallbacks disabled)"},
        {"no fallback to use", true, false, false, {},
         "Missing function binding for external: 'add' , and no fallback ink function found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Story story(LoadStoryJson("externals"));
        story.SetAllowExternalFunctionFallbacks(c.allowFallbacks);
        // These three are bound in every row, so only add or mul can be missing and each error can
        // name just one function.
        BindIdle(story, {"act", "inspect", "give"});
        if (c.bindAdd)
            story.BindExternalFunction("add", [](const std::vector<Value>& a) { return Value::Int(a.at(0).intValue + a.at(1).intValue); });
        if (c.bindMul)
            story.BindExternalFunction("mul", [](const std::vector<Value>& a) { return Value::Int(a.at(0).intValue * a.at(1).intValue + 1); });
        std::vector<std::string> lines;
        std::string error;
        try {
            while (story.CanContinue())
                lines.push_back(story.Continue());
        } catch (const StoryError& e) {
            error = e.what();
        }
        EXPECT_EQ(lines, c.lines);
        if (c.error == nullptr)
            EXPECT_EQ(error, "");
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(ExternalsTest, UnbindingFallsBackToInk)
{
    Story story(LoadStoryJson("externals"));
    std::vector<std::string> calls;
    BindOpening(story, calls, true);
    // The constant 100 ignores the arguments, so a binding that outlived the unbind would show in
    // the last line instead of 12.
    story.BindExternalFunction("mul", [](const std::vector<Value>&) { return Value::Int(100); });
    story.UnbindExternalFunction("mul");
    story.SetAllowExternalFunctionFallbacks(true);
    EXPECT_EQ(ContinueAll(story).back(), "Product 12.\n");
}

TEST(ExternalsTest, DeclaredExternalsAreListed)
{
    Story story(LoadStoryJson("externals"));
    std::vector<std::string> names = story.DeclaredExternals();
    // Sorting keeps the test independent of the order in which the names are returned. mul is
    // expected among them even though it has a fallback.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"act", "add", "give", "inspect", "mul"}));
}

} // namespace
} // namespace ink::test
