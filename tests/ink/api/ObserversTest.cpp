// Variable observers fire as the inkjs runtime fires them: once per changed variable at
// the end of the continue that really ran the change (never during lookahead), in the
// order the variables first changed, with the final value, even when it equals the old one.
#include "StoryFixture.h"

#include <gtest/gtest.h>

#include <utility>

namespace ink::test {
namespace {

class ObserversTest : public ::testing::Test {
protected:
    Story story{LoadStoryJson("observers")};
    std::vector<std::string> events;

    int Observe(const char* variable, const char* label)
    {
        return story.ObserveVariable(variable, [this, label](const std::string& name, const Value& value) {
            events.push_back(std::string(label) + " " + name + "=" + value.ToString());
        });
    }

    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }
};

TEST_F(ObserversTest, FireOncePerChangedVariableAtTheEndOfEachContinue)
{
    for (const char* name : {"a", "b", "c"})
        Observe(name, "first");
    Observe("a", "second");

    struct Step {
        const char* line;
        std::vector<std::string> events;
    };
    const Step steps[] = {
        {"Start.\n", {}},
        {"Same value line.\n", {"first a=0", "second a=0"}},
        {"Changed and back.\n", {"first a=0", "second a=0"}},
        {"Three changed.\n", {"first b=1", "first a=1", "second a=1", "first c=y"}},
        {"Glued on.\n", {"first a=3", "second a=3"}},
        {"Knot 3.\n", {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.line);
        ASSERT_TRUE(story.CanContinue());
        EXPECT_EQ(story.Continue(), step.line);
        EXPECT_EQ(TakeEvents(), step.events);
    }
    EXPECT_FALSE(story.CanContinue());
}

TEST_F(ObserversTest, FunctionCallsJumpsAndWritesFromOutside)
{
    Observe("a", "a");
    Observe("b", "b");
    ContinueAll(story);
    TakeEvents();

    std::string text;
    EXPECT_EQ(story.EvaluateFunction("bump", {}, &text), Value::Int(103));
    EXPECT_EQ(text, "Bumped.\n");
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"a a=103"}));

    story.ChoosePath("knot2");
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{});
    EXPECT_EQ(story.Continue(), "Two.\n");
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"b b=7"}));

    // A write from outside fires at once, every time, even with the same value.
    story.SetVariable("a", Value::Int(5));
    story.SetVariable("a", Value::Int(5));
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"a a=5", "a a=5"}));
}

TEST_F(ObserversTest, RemovedObserverStaysQuiet)
{
    const int removed = Observe("a", "removed");
    Observe("a", "kept");
    story.RemoveVariableObserver(removed);
    story.SetVariable("a", Value::Int(9));
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"kept a=9"}));
}

// Resetting reruns the declarations, which the inkjs runtime reports to every observer in
// declaration order; the observers stay and keep firing as before.
TEST_F(ObserversTest, ResetReportsTheStartingValuesAndKeepsObservers)
{
    Observe("c", "c");
    Observe("a", "a");
    ContinueAll(story);
    TakeEvents();

    story.ResetState();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"a a=0", "c c=x"}));
    EXPECT_EQ(story.Continue(), "Start.\n");
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{});
    EXPECT_EQ(story.Continue(), "Same value line.\n");
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"a a=0"}));
}

// Changes through a reference parameter, and from a function in a choice's text, count
// for the continue that reached the choices, once per variable.
TEST(ObserversReferenceTest, ReferenceParametersAndChoiceText)
{
    Story story(LoadStoryJson("references"));
    std::vector<std::string> events;
    for (const char* name : {"x", "y"})
        story.ObserveVariable(name, [&events](const std::string& n, const Value& v) { events.push_back(n + "=" + v.ToString()); });

    EXPECT_EQ(story.Continue(), "Start.\n");
    EXPECT_EQ(std::exchange(events, {}), std::vector<std::string>{});
    EXPECT_EQ(story.Continue(), "Twice.\n");
    EXPECT_EQ(std::exchange(events, {}), (std::vector<std::string>{"x=2", "y=5"}));
    ASSERT_EQ(story.CurrentChoices().size(), 1u);
    EXPECT_EQ(story.CurrentChoices()[0].text, "Buy now");
    story.ChooseChoiceIndex(0);
    EXPECT_EQ(ContinueAll(story), (std::vector<std::string>{"Bought.\n", "Done.\n"}));
    EXPECT_EQ(events, std::vector<std::string>{});
}

TEST_F(ObserversTest, ObservingAnUndeclaredVariableIsAnError)
{
    try {
        Observe("missing", "x");
        FAIL() << "no StoryError";
    } catch (const StoryError& e) {
        EXPECT_NE(std::string(e.what()).find("Cannot observe variable 'missing' because it wasn't declared"),
                  std::string::npos) << e.what();
    }
}

} // namespace
} // namespace ink::test
