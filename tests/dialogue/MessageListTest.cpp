// The chat log: its cap, its entry names and its two templates.
#include "DialogueFixture.h"

#include "dialogue/MessageList.h"
#include "platform/SceneObject.h"

namespace pandal::test {
namespace {

using MessageListTest = DialogueFixture;

TEST_F(MessageListTest, KeepsTheNewestFiftyFromTheNextFrame)
{
    auto& list = At<MessageList>("Dialogue/Chat/Scroll/MessageList:MessageList");
    const auto& entries = list.Owner().Children();
    for (int i = 0; i < 50; ++i)
        list.AddTextEntry("line " + std::to_string(i), i % 2 == 0);
    Run("frames 1");
    ASSERT_EQ(entries.size(), 50u); // at the cap: never trimmed
    // The view followed the newest entry at the end of the frame.
    EXPECT_NEAR(At<ScrollRect>("Dialogue/Chat/Scroll:ScrollRect").VerticalNormalizedPosition(), 0.0f, 1e-3f);
    list.AddTextEntry("line 50", false);
    EXPECT_EQ(entries.size(), 51u); // until the next frame
    Run("frames 1");
    ASSERT_EQ(entries.size(), 50u);
    EXPECT_EQ(entries.front()->name, "Element 1");
    EXPECT_EQ(entries.back()->name, "Element 50");
    Run("expect \"Dialogue/Chat/Scroll/MessageList/Element 50/Text:Text.text\" \"line 50\"");
}

TEST_F(MessageListTest, NamesGoOnAfterTheListIsEmptiedAndTemplatesFollowTheSpeaker)
{
    auto& list = At<MessageList>("Dialogue/Chat/Scroll/MessageList:MessageList");
    list.AddTextEntry("Laura : one", true);
    list.AddTextEntry("Ayush : two", false);
    list.AddTextEntry("Laura : three", true);
    list.DeleteOldConversation();
    EXPECT_TRUE(list.Owner().Children().empty());
    list.AddTextEntry("Ayush : four", false);
    list.AddTextEntry("Laura : five", true);
    Run(R"(expect "Dialogue/Chat/Scroll/MessageList/Element 3/Text:Text.text" "Ayush : four"
        expect "Dialogue/Chat/Scroll/MessageList/Element 3/Text:Text.alignment" UpperLeft
        expect "Dialogue/Chat/Scroll/MessageList/Element 4/Text:Text.alignment" UpperRight)");
}

} // namespace
} // namespace pandal::test
