// Jumps, function calls, variables, visit counts and turns, and misuse of the API.
#include "StoryFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace ink::test {
namespace {

using Lines = std::vector<std::string>;

// Keeps the offer order, so position i in the result is the index ChooseChoiceIndex takes: in
// {"Shop", "Stall"}, Stall is choice 1.
std::vector<std::string> ChoiceTexts(const Story& story)
{
    std::vector<std::string> texts;
    for (const Choice& choice : story.CurrentChoices())
        texts.push_back(choice.text);
    return texts;
}

// The message of the StoryError that action throws, or "" when it throws none.
std::string ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const StoryError& e) {
        // The message is copied into the returned string before the exception goes away. An
        // exception of another type is not caught here and fails the test.
        return e.what();
    }
    // Callers search the result for a non-empty message, so an action that throws nothing fails
    // their check: find on "" gives npos.
    return "";
}

// GoogleTest builds a new fixture object for each test, so each one starts with a story that has
// not been continued and sees no changes from the others.
class StateTest : public ::testing::Test {
protected:
    Story story{LoadStoryJson("state")};
};

TEST_F(StateTest, ChoosePathWhileChoicesAreOnOffer)
{
    EXPECT_EQ(ContinueAll(story), Lines{"Name Durga, ratio 1.5.\n"});
    ASSERT_EQ(ChoiceTexts(story), (Lines{"Shop", "Stall"}));

    story.ChoosePath("greet", {Value::String("Ma"), Value::Int(3)});
    // Checked before any continue, so the jump itself has to withdraw Shop and Stall, not the text
    // that follows it.
    EXPECT_TRUE(story.CurrentChoices().empty());
    EXPECT_EQ(ContinueAll(story), Lines{"Hello Ma x3.\n"});
    EXPECT_TRUE(story.CurrentChoices().empty());

    story.ChoosePath("lane.corner");
    EXPECT_EQ(ContinueAll(story), Lines{"Corner.\n"});
    // Enters greet a second time with a float where the first call gave an int. The output must
    // show the new argument, x2.5, and nothing left over from x3.
    story.ChoosePath("greet", {Value::String("Ma"), Value::Float(2.5f)});
    EXPECT_EQ(ContinueAll(story), Lines{"Hello Ma x2.5.\n"});
}

TEST_F(StateTest, ChoosePathToNowhereIsAnError)
{
    // The jump and the continue share one action, so the test holds whichever of the two reports
    // the missing path.
    const std::string error = ErrorOf([&] {
        story.ChoosePath("nowhere");
        ContinueAll(story);
    });
    EXPECT_NE(error.find("Failed to find content at path 'nowhere'"), std::string::npos) << error;
}

TEST_F(StateTest, EvaluateFunctionReturnsValueAndText)
{
    struct Case {
        const char* name;
        std::vector<Value> arguments;
        Value result;
        const char* text;
    };
    const Case cases[] = {
        {"double", {Value::Int(21)}, Value::Int(42), "Doubling 21.\n"},
        {"double", {Value::Float(1.25f)}, Value::Float(2.5f), "Doubling 1.25.\n"},
        {"title", {Value::String("Ma")}, Value::String("Sri Ma"), ""},
        {"quiet", {}, Value{}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled beforehand so that a call which prints nothing, such as title or quiet, must
        // empty the string and not merely leave it alone.
        std::string text = "stale";
        EXPECT_EQ(story.EvaluateFunction(c.name, c.arguments, &text), c.result);
        EXPECT_EQ(text, c.text);
    }
    // The score is 0 at the start and quiet runs once in the table, which gives 1.
    EXPECT_EQ(story.GetVariable("score"), Value::Int(1)); // quiet's side effect stays
    // The text pointer may be left out when the caller wants just the result.
    EXPECT_EQ(story.EvaluateFunction("title", {Value::String("Ma")}), Value::String("Sri Ma"));
    EXPECT_TRUE(story.HasFunction("double"));
    EXPECT_FALSE(story.HasFunction("nothing"));
}

TEST_F(StateTest, EvaluateFunctionLeavesThePlayWhereItWas)
{
    EXPECT_EQ(story.Continue(), "Name Durga, ratio 1.5.\n");
    // double prints "Doubling 4.\n" while it runs. The checks below make sure that this line does
    // not replace the story's current text and that both choices survive the call.
    EXPECT_EQ(story.EvaluateFunction("double", {Value::Int(4)}), Value::Int(8));
    EXPECT_EQ(story.CurrentText(), "Name Durga, ratio 1.5.\n");
    EXPECT_FALSE(story.CanContinue());
    EXPECT_EQ(ChoiceTexts(story), (Lines{"Shop", "Stall"}));
    story.ChooseChoiceIndex(1);
    EXPECT_EQ(ContinueAll(story), Lines{"Stall 0.\n"});
}

TEST_F(StateTest, VariablesReadAndWrite)
{
    // Read before the first continue: the declared values are in place as soon as the story is
    // built.
    EXPECT_EQ(story.GetVariable("score"), Value::Int(0));
    EXPECT_EQ(story.GetVariable("name"), Value::String("Durga"));
    EXPECT_EQ(story.GetVariable("ratio"), Value::Float(1.5f));
    EXPECT_EQ(story.GetVariable("flag"), Value::Bool(true));
    EXPECT_EQ(story.GetVariable("target"), Value::DivertTarget("shop"));
    const Value colours = story.GetVariable("colours");
    EXPECT_EQ(colours.kind, Value::Kind::List);
    // An assertion that stops the test, because the lines below index the first item.
    ASSERT_EQ(colours.listItems.size(), 1u);
    EXPECT_EQ(colours.listItems[0].originName, "colours");
    EXPECT_EQ(colours.listItems[0].itemName, "green");
    EXPECT_EQ(colours.listItems[0].value, 2);
    // Reading an undeclared name gives a null value and does not throw, while writing to one, at
    // the end of this test, is an error.
    EXPECT_EQ(story.GetVariable("nope").kind, Value::Kind::Null);

    // Both writes come before the first continue, so the opening line already shows them. The
    // ratio changes from a float to an int and prints as 2.
    story.SetVariable("name", Value::String("Kali"));
    story.SetVariable("ratio", Value::Int(2));
    EXPECT_EQ(ContinueAll(story), Lines{"Name Kali, ratio 2.\n"});
    story.SetVariable("score", Value::String("many")); // ink variables take any type
    EXPECT_EQ(story.GetVariable("score"), Value::String("many"));

    const std::string error = ErrorOf([&] { story.SetVariable("zzz", Value::Int(1)); });
    EXPECT_NE(error.find("Cannot assign to a variable (zzz) that hasn't been declared in the story"),
              std::string::npos) << error;
}

// The figures are the inkjs runtime's: shop is counted (its choices need it), stall is
// not; a divert back into the knot from its own choice does not enter it again.
TEST_F(StateTest, VisitCountsAndTurns)
{
    struct Step {
        int choose; // -1: only continue
        int turn;
        int shopVisits;
        int score;
        Lines choices;
    };
    // Each row is the state after its choice and the text that follows. The turn starts at -1 and
    // goes up by one per choice, not per line. Three picks of choice 0 take the score through 10,
    // 20 and 30; then choice 1 leaves it at 30 and ends with nothing on offer.
    const Step steps[] = {
        {-1, -1, 0, 0, {"Shop", "Stall"}},
        {0, 0, 1, 10, {"Again", "Stall"}},
        {0, 1, 1, 20, {"Again", "Stall"}},
        {0, 2, 1, 30, {"Again", "Stall"}},
        {1, 3, 1, 30, {}},
    };
    EXPECT_EQ(story.CurrentTurnIndex(), -1);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.turn);
        if (step.choose >= 0)
            story.ChooseChoiceIndex(step.choose);
        ContinueAll(story);
        EXPECT_EQ(story.CurrentTurnIndex(), step.turn);
        EXPECT_EQ(story.VisitCountAtPath("shop"), step.shopVisits);
        EXPECT_EQ(story.GetVariable("score"), Value::Int(step.score));
        EXPECT_EQ(ChoiceTexts(story), step.choices);
    }
    // The last step went through stall, yet the count is 0, and a path that does not exist also
    // gives 0 without an error. A zero therefore does not prove that a place was never visited.
    EXPECT_EQ(story.VisitCountAtPath("stall"), 0);
    EXPECT_EQ(story.VisitCountAtPath("nowhere"), 0);

    story.ResetState();
    EXPECT_EQ(story.CurrentTurnIndex(), -1);
    EXPECT_EQ(story.VisitCountAtPath("shop"), 0);
    EXPECT_EQ(story.GetVariable("score"), Value::Int(0));
    EXPECT_EQ(ContinueAll(story), Lines{"Name Durga, ratio 1.5.\n"});
}

TEST_F(StateTest, MisuseIsAnError)
{
    struct Case {
        const char* name;
        std::function<void(Story&)> action;
        const char* error;
    };
    // These run at a choice point with two choices, so 0 and 1 are valid and 2 is the first index
    // past the end. In the last case the call itself is accepted, and the error comes from the
    // multiplication inside double.
    const Case cases[] = {
        {"continue at a choice point", [](Story& s) { s.Continue(); }, "Can't continue"},
        {"choice past the end", [](Story& s) { s.ChooseChoiceIndex(2); }, "choice out of range"},
        {"negative choice", [](Story& s) { s.ChooseChoiceIndex(-1); }, "choice out of range"},
        {"unknown function", [](Story& s) { s.EvaluateFunction("nothing"); }, "Function doesn't exist: 'nothing'"},
        {"bad operand", [](Story& s) { s.EvaluateFunction("double", {Value::String("ab")}); }, "Cannot perform operation * on String"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own story, since an error can stop a story and would then affect the
        // next case.
        Story fresh(LoadStoryJson("state"));
        ContinueAll(fresh);
        const std::string error = ErrorOf([&] { c.action(fresh); });
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// Two stories on one loaded content play as two stories of their own would: the
// choices, variables, counts and saved states of one never reach the other.
TEST(SharedContentTest, StoriesOnOneContentPlayIndependently)
{
    const std::string json = LoadStoryJson("state");
    const SharedContent content = LoadContent(json);
    Story shop(content), stall(content);
    // These two each load the JSON for themselves and serve as the yardstick for the pair that
    // shares content.
    Story aloneShop(json), aloneStall(json);
    // Interleaved, so that whatever one finds out first the other meets already found.
    auto play = [](Story& story, std::vector<int> picks) {
        Lines lines = ContinueAll(story);
        for (int pick : picks) {
            story.ChooseChoiceIndex(pick);
            for (const std::string& line : ContinueAll(story))
                lines.push_back(line);
        }
        return lines;
    };
    const Lines shopLines = play(shop, {0, 0});
    stall.SetVariable("name", Value::String("Ma"));
    const Lines stallLines = play(stall, {1});
    EXPECT_EQ(shopLines, (Lines{"Name Durga, ratio 1.5.\n", "Shop line.\n", "Shop line.\n"}));
    EXPECT_EQ(stallLines, (Lines{"Name Ma, ratio 1.5.\n", "Stall 0.\n"}));

    // The yardstick needs the same write before its first continue, or its opening line and its
    // saved state would differ from stall's.
    aloneStall.SetVariable("name", Value::String("Ma"));
    EXPECT_EQ(play(aloneShop, {0, 0}), shopLines);
    EXPECT_EQ(play(aloneStall, {1}), stallLines);
    // Two picks of the shop choice add 10 each, while stall, played afterwards on the same
    // content, still has 0.
    EXPECT_EQ(shop.GetVariable("score"), Value::Int(20));
    EXPECT_EQ(stall.GetVariable("score"), Value::Int(0));
    EXPECT_EQ(shop.GetVariable("name"), Value::String("Durga"));
    EXPECT_EQ(shop.VisitCountAtPath("shop"), aloneShop.VisitCountAtPath("shop"));
    EXPECT_EQ(stall.VisitCountAtPath("shop"), 0);
    // Comparing whole saved states also covers what the single reads above do not look at.
    EXPECT_EQ(shop.SaveStateJson(), aloneShop.SaveStateJson());
    EXPECT_EQ(stall.SaveStateJson(), aloneStall.SaveStateJson());

    // A state loaded into one, and a reset of the other, touch only that one.
    stall.LoadStateJson(shop.SaveStateJson());
    shop.ResetState();
    // The reset came after the load, so stall keeping 20 shows that it holds its own copy of the
    // state taken from shop.
    EXPECT_EQ(stall.GetVariable("score"), Value::Int(20));
    EXPECT_EQ(shop.GetVariable("score"), Value::Int(0));
}

} // namespace
} // namespace ink::test
