// Tags on lines and choices, knots, and the warning for an approximated path.
#include "StoryFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace ink::test {
namespace {

using Lines = std::vector<std::string>;

// Plays the story to its first choice point, checks the tags there, then takes a choice and plays
// to the end of that branch.
TEST(TagsTest, LineAndChoiceTags)
{
    Story story(LoadStoryJson("tags"));
    EXPECT_EQ(story.ContinueMaximally(), "Opening.\nSecond line.\n");
    EXPECT_EQ(story.CurrentTags(), (Lines{"a", "b"}));
    struct Expected {
        const char* text;
        Lines tags;
    };
    const Expected expected[] = {{"Buy lamps", {"cost: 5", "kind: light"}}, {"Ask calm", {"polite"}}, {"Leave", {}}};
    const std::vector<Choice>& choices = story.CurrentChoices();
    // Fatal on a mismatch, because the loop below indexes the expected table by the story's own
    // choice count.
    ASSERT_EQ(choices.size(), std::size(expected));
    for (size_t i = 0; i < choices.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(choices[i].text, expected[i].text);
        EXPECT_EQ(choices[i].index, static_cast<int>(i));
        EXPECT_EQ(choices[i].tags, expected[i].tags);
    }
    // Index 1 is "Ask calm", and the chosen text comes back as the first line of the next output.
    story.ChooseChoiceIndex(1);
    EXPECT_EQ(story.ContinueMaximally(), "Ask calm\nAsked.\nDone.\n");
    // Neither the opening's tags nor the choice's "polite" may linger after the last line.
    EXPECT_TRUE(story.CurrentTags().empty());
}

// A missing stitch falls back to its knot with the inkjs runtime's warning; knots are known.
TEST(TagsTest, ApproximatedPathWarnsAndKnotsAreKnown)
{
    Story story(LoadStoryJson("tags"));
    EXPECT_TRUE(story.HasKnot("market"));
    EXPECT_TRUE(story.HasKnot("market.stalls"));
    EXPECT_FALSE(story.HasKnot("market.nowhere"));
    EXPECT_FALSE(story.HasKnot("bazaar"));
    const std::vector<std::string> knots = story.KnotNames();
    EXPECT_NE(std::find(knots.begin(), knots.end(), "market"), knots.end());

    // The failed HasKnot queries above must not warn, so the single warning counted below belongs
    // to the jump and the line that follows it.
    EXPECT_TRUE(story.Warnings().empty());
    story.ChoosePath("market.nowhere");
    EXPECT_EQ(story.Continue(), "Market.\n");
    // Fatal, since the next check reads element 0.
    ASSERT_EQ(story.Warnings().size(), 1u);
    EXPECT_NE(story.Warnings()[0].find("Failed to find content at path 'market.nowhere', so it was approximated to: 'market'."),
              std::string::npos) << story.Warnings()[0];
}

// A divert target that names nothing counts as never seen, with a warning for each lookup.
TEST(TagsTest, CountsOfAMissingContainerWarnAndReadAsNeverSeen)
{
    Story story(LoadStoryJson("tags"));
    story.SetVariable("lookupTarget", Value::DivertTarget("market.nowhere"));
    story.ChoosePath("lookup");
    // For a target that cannot be found, TURNS_SINCE reads as -1 and READ_COUNT as 0.
    EXPECT_EQ(story.Continue(), "-1 0\n");
    // The indices are positions in the compiled content of the lookup knot, so an edit to that
    // knot can change these texts.
    EXPECT_EQ(story.Warnings(), (std::vector<std::string>{
                                    "RUNTIME WARNING: (Ink Pointer -> lookup -- index 2): Failed to find container for TURNS_SINCE lookup at market.nowhere",
                                    "RUNTIME WARNING: (Ink Pointer -> lookup -- index 8): Failed to find container for READ_COUNT lookup at market.nowhere"}));
}

} // namespace
} // namespace ink::test
