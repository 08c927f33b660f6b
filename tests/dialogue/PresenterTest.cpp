// The presenters as the player meets them: lines shown one tap at a time,
// choices on buttons, the end of a conversation and what it raises.
#include "DialogueFixture.h"

#include "dialogue/TextAsset.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"

namespace pandal::test {
namespace {

using PresenterTest = DialogueFixture;

// Ends in the field name, so a test appends a space and the quoted text to get a complete expect
// line.
constexpr const char* kVenueText = "Dialogue/Venue/DialogBox/DialogText:Text.text";

TEST_F(PresenterTest, VenueLinesShowSpeakerAndPortraitOneTapAtATime)
{
    // What the dialog box must show after each tap. The rows cover a line that is logged but not
    // shown, a second colon inside the text, a speaker without a portrait, and a name in the wrong
    // case.
    struct Step {
        const char* shown;
        bool player;
        const char* sprite; // npcImage's sprite after the line
    };
    // Ayush is portrait 2 and Mr. De 3; the fixture alternates two sprites so neighbours differ.
    const Step steps[] = {
        {"Ayush : First line.", false, "@cityMapArt"},
        {"Ayush : First line.", false, "@cityMapArt"}, // "Welcome": logged, not shown
        {"Laura : Hello", true, "@cityMapArt"},
        {"Ayush : Yes: now", false, "@cityMapArt"},
        {"Stranger : Who am I?", false, "@cityMapArt"}, // in no table: sprite kept
        {"mr. de : Quiet in lower case.", false, "@cityMapArt"},
        {"Mr. De : Loud and clear.", false, "@venueMapArt"},
    };
    Run("call Dialogue/Venue:InkWrapperVenue.StartAtKnot speakers");
    // Row 0 is checked without a tap because StartAtKnot already shows the first line. Every later
    // row costs one tap, including the one whose text does not change.
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        if (i > 0)
            Run("tap Dialogue/Venue/DialogBox");
        Run(std::string("expect ") + kVenueText + " \"" + steps[i].shown + "\"");
        Run(std::string("expect-active Dialogue/Venue/DialogBox/PlayerImage ") + (steps[i].player ? "yes" : "no"));
        // The player's and the other speaker's images are exclusive, so exactly one is active
        // after each line.
        Run(std::string("expect-active Dialogue/Venue/DialogBox/NpcImage ") + (steps[i].player ? "no" : "yes"));
        // The portrait changes only on an exact name match. "mr. de" leaves Ayush's sprite in
        // place, and "Mr. De" on the next line switches it.
        Run(std::string("expect Dialogue/Venue/DialogBox/NpcImage:Image.sprite ") + steps[i].sprite);
    }
    // The unspoken line still reaches the log, which proves that the second tap consumed it and
    // was not simply ignored.
    EXPECT_TRUE(Logged("Welcome"));
    EXPECT_TRUE(Logged("chat: Laura : Hello"));
    EXPECT_EQ(Raised("conversationEnded"), 0);
    Run(R"(tap Dialogue/Venue/DialogBox
        expect-log "Reached end of story."
        expect-log "Hide view called "
        expect Dialogue/Venue:InkWrapperVenue.storyRunning false
        expect Dialogue/Venue/DialogBox:PanelGroup.alpha 0
        expect Dialogue/Venue/DialogBox:PanelGroup.blocksRaycasts false)");
    EXPECT_EQ(Raised("conversationEnded"), 1);
    // Further taps find nothing running.
    Run("tap Dialogue/Venue/DialogBox");
    // Still 1: a tap after the end must not end the conversation a second time, because listeners
    // of the event would then act twice.
    EXPECT_EQ(Raised("conversationEnded"), 1);
}

TEST_F(PresenterTest, FiveChoicesOnFourButtonsAndOneClickChoosesOne)
{
    Run(R"(call Dialogue/Venue:InkWrapperVenue.StartAtKnot five
        tap Dialogue/Venue/DialogBox
        expect Dialogue/Venue:InkWrapperVenue.waitingOnInput true
        expect Dialogue/Venue/Choices/Choice0/Label:Text.text One
        expect Dialogue/Venue/Choices/Choice3/Label:Text.text Four
        expect-active Dialogue/Venue/Choices/Choice3 yes)");
    // Taps beside the buttons do nothing while choices are offered.
    Run("tap Dialogue/Venue/DialogBox");
    Run(std::string("expect ") + kVenueText + " \"Ayush : Pick one.\"");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(At<Button>(("Dialogue/Venue/Choices/Choice" + std::to_string(i) + ":Button").c_str()).ListenerCount(), 1u);
    Run(std::string("frames 20\ntap Dialogue/Venue/Choices/Choice1\nexpect ") + kVenueText + " \"Laura : Two.\"");
    Run(R"(expect Dialogue/Venue:InkWrapperVenue.waitingOnInput false
        expect-active Dialogue/Venue/Choices/Choice0 no
        expect-active Dialogue/Venue/Choices/Choice1 no)");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(At<Button>(("Dialogue/Venue/Choices/Choice" + std::to_string(i) + ":Button").c_str()).ListenerCount(), 0u);
    Run(std::string("tap Dialogue/Venue/DialogBox\nexpect ") + kVenueText + " \"Ayush : Noted.\"");
}

// The driver's fixed steps make the timing exact: the continuation is due 25 frames after a line.
// At frame 24 the first line still shows, and at frame 25 the second one does.
TEST_F(PresenterTest, FastForwardAdvancesEveryHalfSecondUntilChoices)
{
    Run(R"(call Dialogue/Venue:InkWrapperVenue.SetFastforward true
        call Dialogue/Venue:InkWrapperVenue.StartAtKnot three
        frames 24)");
    Run(std::string("expect ") + kVenueText + " \"Ayush : One.\"");
    Run(std::string("frames 1\nexpect ") + kVenueText + " \"Ayush : Two.\"");
    Run(std::string("frames 25\nexpect ") + kVenueText + " \"Ayush : Three.\"");
    // A third interval reaches the choices. The 100 frames after it are four more intervals, in
    // which fast-forward must neither choose nor offer the choices again.
    Run("frames 25\nexpect Dialogue/Venue:InkWrapperVenue.waitingOnInput true\nframes 100");
    // A tap and the pending continuation both reached the choices: still one response a button.
    EXPECT_EQ(At<Button>("Dialogue/Venue/Choices/Choice0:Button").ListenerCount(), 1u);
}

TEST_F(PresenterTest, ConversationRestartedWithinHalfASecondIsNotAdvancedByTheOldOnesWait)
{
    Run(R"(call Dialogue/Venue:InkWrapperVenue.SetFastforward true
        call Dialogue/Venue:InkWrapperVenue.StartAtKnot three
        frames 10
        call Dialogue/Venue:InkWrapperVenue.StartAtKnot three
        frames 24)");
    // The first start's wait fell due 15 frames ago; only the restart's own advances.
    Run(std::string("expect ") + kVenueText + " \"Ayush : One.\"");
    Run(std::string("frames 1\nexpect ") + kVenueText + " \"Ayush : Two.\"");
}

// The taps run ahead of the timed continuation, so one is still pending when the story nears its
// choices. The 60 frames give it time to fire, and it must not add a second listener to the
// buttons.
TEST_F(PresenterTest, TapAndPendingContinuationStillLeaveOneResponsePerButton)
{
    Run(R"(call Dialogue/Venue:InkWrapperVenue.SetFastforward true
        call Dialogue/Venue:InkWrapperVenue.StartAtKnot three
        tap Dialogue/Venue/DialogBox
        tap Dialogue/Venue/DialogBox
        frames 60)");
    EXPECT_EQ(At<Button>("Dialogue/Venue/Choices/Choice0:Button").ListenerCount(), 1u);
    // Counting starts just before the click, so only lines the click causes are included.
    const size_t mark = Log::Lines().size();
    Run(std::string("tap Dialogue/Venue/Choices/Choice0\nexpect ") + kVenueText + " \"Laura : Done.\"");
    // Counts occurrences, because a search for the line would also succeed if one click had chosen
    // twice and shown the answer twice.
    int shown = 0;
    for (size_t i = mark; i < Log::Lines().size(); ++i)
        shown += Log::Lines()[i] == "chat: Laura : Done.";
    EXPECT_EQ(shown, 1) << LogSince(mark);
}

// A new conversation may begin while the old one waits for a click. The waiting flag and the
// button listeners both have to be reset: the flag would otherwise swallow taps, and a listener
// would answer with a choice of the old knot.
TEST_F(PresenterTest, JumpWhileChoicesAreOfferedDropsThemAndTheNewConversationAdvancesOnTaps)
{
    Run(R"(call Dialogue/Venue:InkWrapperVenue.StartAtKnot five
        tap Dialogue/Venue/DialogBox
        expect Dialogue/Venue:InkWrapperVenue.waitingOnInput true
        call Dialogue/Venue:InkWrapperVenue.StartAtKnot three
        expect Dialogue/Venue:InkWrapperVenue.waitingOnInput false)");
    EXPECT_EQ(At<Button>("Dialogue/Venue/Choices/Choice0:Button").ListenerCount(), 0u);
    // The jump showed "One" at once, so a single tap has to bring "Two".
    Run(std::string("tap Dialogue/Venue/DialogBox\nexpect ") + kVenueText + " \"Ayush : Two.\"");
}

TEST_F(PresenterTest, LastTagsDecideActionCanceled)
{
    // The same two outcomes in opposite order. With both orders present, a rule in which one tag
    // outranks the other would fail one of the rows.
    const struct {
        const char* knot;
        const char* canceled;
    } rows[] = {{"cancel_success", "false"}, {"success_cancel", "true"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.knot);
        Run(std::string("call Dialogue/Venue:InkWrapperVenue.StartAtKnot ") + row.knot);
        // One tap takes the story to the later tag; checking before it would see just the first
        // outcome.
        Run("tap Dialogue/Venue/DialogBox");
        Run(std::string("expect Dialogue/Venue:InkWrapperVenue.actionCanceled ") + row.canceled);
    }
}

// Three possible endings compete here: a puzzle, a goof-up and a plain end. Only the puzzle
// requested last may raise its event, and the other endings stay silent, so the conversation is
// not also reported as ended or resolved.
TEST_F(PresenterTest, PuzzleEventWinsOverGoofUpAndTheLaterPuzzleWins)
{
    // Set so that the goof-up ending would be taken if the puzzle did not come first.
    Selection().isGoofup = true;
    Run(R"(call Dialogue/Venue:InkWrapperVenue.StartAtKnot puzzle
        tap Dialogue/Venue/DialogBox
        tap Dialogue/Venue/DialogBox)");
    EXPECT_EQ(Raised("initiatePuzzleYantra"), 1);
    EXPECT_EQ(Raised("openJigsaw"), 0);
    EXPECT_EQ(Raised("goofUpResolved"), 0);
    EXPECT_EQ(Raised("conversationEnded"), 0);
    EXPECT_FALSE(Logged("It was a goofup"));
}

TEST_F(PresenterTest, RefreshOnAStoryWithNothingToShowEndsAtOnce)
{
    // The knot has one line, so this tap already ends the conversation, which is the first of the
    // two raises.
    Run("call Dialogue/Venue:InkWrapperVenue.StartAtKnot plain\ntap Dialogue/Venue/DialogBox");
    EXPECT_EQ(Raised("conversationEnded"), 1);
    Run("call Dialogue/Venue:InkWrapperVenue.RefreshView\nexpect-log \"Hide view called \"");
    // RefreshView on an exhausted story goes through the whole ending again and raises the event
    // again, unlike a tap, which does nothing once the story has stopped.
    EXPECT_EQ(Raised("conversationEnded"), 2);
}

TEST_F(PresenterTest, StoryErrorsAreOneLineAndEndTheConversation)
{
    // One knot fails while it is being continued, after one tap, and the other cannot be started
    // at all. Both have to end in the same state.
    const struct {
        const char* knot;
        int taps;
    } rows[] = {{"broken", 1}, {"nowhere", 0}};
    // Runs across both rows because the tallies are never reset: each row adds one for the failed
    // conversation and one for the plain one after it, giving 1 and 2, then 3 and 4.
    int ended = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.knot);
        const size_t mark = Log::Lines().size();
        Run(std::string("call Dialogue/Venue:InkWrapperVenue.StartAtKnot ") + row.knot);
        for (int i = 0; i < row.taps; ++i)
            Run("tap Dialogue/Venue/DialogBox");
        int errors = 0;
        // rfind with position 0 matches at the start of the line only, so it is a prefix test;
        // adding the bool counts the matches. The text after the prefix is left open.
        for (size_t i = mark; i < Log::Lines().size(); ++i)
            errors += Log::Lines()[i].rfind("InkWrapperVenue on Dialogue/Venue: story error: ", 0) == 0;
        EXPECT_EQ(errors, 1) << LogSince(mark);
        EXPECT_EQ(Raised("conversationEnded"), ++ended);
        Run("expect Dialogue/Venue:InkWrapperVenue.storyRunning false");
        // The game goes on: the next conversation runs.
        Run(std::string("call Dialogue/Venue:InkWrapperVenue.StartAtKnot plain\nexpect ") + kVenueText +
            " \"Mr. De : Good evening.\"\ntap Dialogue/Venue/DialogBox");
        EXPECT_EQ(Raised("conversationEnded"), ++ended);
    }
}

// ---- Chat, mentor and video call

TEST_F(PresenterTest, ChatWritesEntriesUnderTheSelectedVolunteerAndClearsAtTheEnd)
{
    Selection().selectedVolunteer = &Asset<Volunteer>("mrDe");
    Run(R"(call Dialogue/ConversationManager:ConversationManager.SartConversation chat_lines
        expect Dialogue/Chat:PanelGroup.alpha 1
        tap Dialogue/Chat/Scroll
        expect Dialogue/Chat/Header/SpeakerName:Text.text "Mr. De"
        expect "Dialogue/Chat/Scroll/MessageList/Element 0/Text:Text.text" "Laura : Hello"
        expect "Dialogue/Chat/Scroll/MessageList/Element 0/Text:Text.alignment" UpperRight
        tap Dialogue/Chat/Scroll
        expect Dialogue/Chat/Header/SpeakerName:Text.text Ayush
        expect "Dialogue/Chat/Scroll/MessageList/Element 1/Text:Text.text" "Ayush : Yes: now"
        expect "Dialogue/Chat/Scroll/MessageList/Element 1/Text:Text.alignment" UpperLeft
        tap Dialogue/Chat/Scroll
        tap Dialogue/Chat/Scroll
        frames 20
        tap Dialogue/Chat/Choice1
        expect Dialogue/Chat:InkWrapper.storyRunning true
        tap Dialogue/Chat/Scroll
        expect-log "Hide view called "
        expect Dialogue/Chat:InkWrapper.actionCanceled true
        expect Dialogue/Chat:PanelGroup.alpha 0)");
    EXPECT_TRUE(At<SceneObject>("Dialogue/Chat/Scroll/MessageList").Children().empty());
    EXPECT_EQ(Raised("conversationEnded"), 0);
    EXPECT_EQ(Raised("goofUpResolved"), 0);
}

// Two rounds are needed to see a restart: the second must show the first line again although the
// story was left waiting on its choices. EndStory is called there on purpose, so it also has to
// drop the offered choices.
TEST_F(PresenterTest, MentorStartsFromTheBeginningEveryTimeAndLightsItsHeads)
{
    // Four entries a round; entry names go on counting.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The name counter survives the emptied log, so round 0 looks at elements 0 and 1, and
        // round 1 at elements 4 and 5. The opening quote is closed by the text added later, which
        // keeps the path and field together as one driver argument.
        const std::string first = "\"Dialogue/Mentor/Scroll/MessageList/Element " + std::to_string(4 * round);
        const std::string second = "\"Dialogue/Mentor/Scroll/MessageList/Element " + std::to_string(4 * round + 1);
        Run(R"(call Dialogue/Mentor:InkWrapperMentor.StartStory
            expect Dialogue/Mentor:PanelGroup.alpha 1)");
        Run("expect " + first + "/Text:Text.text\" \"Shreya : Namaskar, Laura.\"");
        Run(R"(expect-active Dialogue/Mentor/Heads/Mentor/Talking yes
            expect-active Dialogue/Mentor/Heads/Laura/Talking no
            tap Dialogue/Mentor/Scroll)");
        Run("expect " + second + "/Text:Text.text\" \"Laura : A line of my own.\"");
        Run("expect " + second + "/Text:Text.alignment\" UpperRight");
        // The head of the current speaker is lit and the other one goes dark, so each change of
        // speaker has to touch both.
        Run(R"(expect-active Dialogue/Mentor/Heads/Laura/Talking yes
            expect-active Dialogue/Mentor/Heads/Mentor/Talking no
            tap Dialogue/Mentor/Scroll
            tap Dialogue/Mentor/Scroll
            tap Dialogue/Mentor/Scroll
            tap Dialogue/Mentor/Scroll
            expect Dialogue/Mentor:InkWrapperMentor.waitingOnInput true
            call Dialogue/Mentor:InkWrapperMentor.EndStory
            expect Dialogue/Mentor:InkWrapperMentor.waitingOnInput false
            expect Dialogue/Mentor:PanelGroup.alpha 0)");
        // "Welcome" made no entry; the end emptied the log.
        EXPECT_TRUE(At<SceneObject>("Dialogue/Mentor/Scroll/MessageList").Children().empty());
        // This presenter must not write the refresh line to the log.
        EXPECT_FALSE(Logged("Refreshing view"));
    }
}

TEST_F(PresenterTest, MentorRestartedOnItsChoicesDropsThemAndItsPendingLines)
{
    // Reaching the choices takes five advances of 25 frames, 125 in all, so 130 is just enough.
    // Fast-forward is switched off before the restart, so a later advance could only come from a
    // continuation of the first run.
    Run(R"(call Dialogue/Mentor:InkWrapperMentor.SetFastforward true
        call Dialogue/Mentor:InkWrapperMentor.StartStory
        frames 130
        expect Dialogue/Mentor:InkWrapperMentor.waitingOnInput true
        call Dialogue/Mentor:InkWrapperMentor.SetFastforward false
        call Dialogue/Mentor:InkWrapperMentor.StartStory
        expect Dialogue/Mentor:InkWrapperMentor.waitingOnInput false)");
    EXPECT_EQ(At<Button>("Dialogue/Mentor/Choice0:Button").ListenerCount(), 0u);
    // Nothing left over from the first story advances the new one.
    const size_t entries = At<SceneObject>("Dialogue/Mentor/Scroll/MessageList").Children().size();
    // More than two fast-forward intervals, long enough for a leftover continuation to fire and
    // add an entry.
    Run("frames 60");
    EXPECT_EQ(At<SceneObject>("Dialogue/Mentor/Scroll/MessageList").Children().size(), entries);
}

TEST_F(PresenterTest, VideoCallLightsExactHeadsAndLeavesOnlyTheButtonsForChoices)
{
    At<SceneObject>("Dialogue/VideoCall").Show();
    const char* text = "Dialogue/VideoCall/DialogBox/DialogText:Text.text";
    Run(std::string("call Dialogue/VideoCall:InkWrapperVideoCall.RefreshView\nexpect ") + text +
        " \"Shreya : Can everyone hear me?\"\nexpect-active \"Dialogue/VideoCall/Heads/Shreya/Talking\" yes");
    Run(std::string("tap Dialogue/VideoCall/DialogBox\nexpect ") + text + " \"Shreya : Can everyone hear me?\"");
    Run(R"(tap Dialogue/VideoCall/DialogBox
        expect-active Dialogue/VideoCall/Heads/Laura/Talking yes
        expect-active Dialogue/VideoCall/Heads/Shreya/Talking no
        tap Dialogue/VideoCall/DialogBox
        expect-active Dialogue/VideoCall/Heads/Laura/Talking no
        expect-active "Dialogue/VideoCall/Heads/Mr. De/Talking" no
        tap Dialogue/VideoCall/DialogBox
        expect-active "Dialogue/VideoCall/Heads/Mr. De/Talking" yes
        tap Dialogue/VideoCall/DialogBox
        expect-active Dialogue/VideoCall/DialogBox no
        expect-active Dialogue/VideoCall/Choices/Choice0 yes
        frames 20
        tap Dialogue/VideoCall/Choices/Choice0
        expect-active Dialogue/VideoCall/DialogBox yes
        tap Dialogue/VideoCall/DialogBox
        expect-active Dialogue/VideoCall/EndCallScreen no
        tap Dialogue/VideoCall/DialogBox
        expect-active Dialogue/VideoCall/EndCallScreen yes
        expect Dialogue/VideoCall:InkWrapperVideoCall.storyRunning false)");
    EXPECT_FALSE(Logged("Refreshing view"));
    // Never restarted: a later refresh ends at once.
    Run("call Dialogue/VideoCall:InkWrapperVideoCall.RefreshView\nexpect Dialogue/VideoCall:InkWrapperVideoCall.storyRunning false");
}

// A story asset is parsed once for every conversation made from it, and afresh
// only when it names another file.
TEST_F(PresenterTest, StoryAssetKeepsOneParseUntilItsFileChanges)
{
    TextAsset& asset = Asset<TextAsset>("fixtureVenueStory");
    std::string why;
    const ink::SharedContent first = asset.LoadedStory(engine, why);
    ASSERT_NE(first, nullptr) << why;
    EXPECT_EQ(asset.LoadedStory(engine, why), first);

    asset.file = "stories/fixture-chat.json";
    const ink::SharedContent other = asset.LoadedStory(engine, why);
    ASSERT_NE(other, nullptr) << why;
    EXPECT_NE(other, first);

    asset.file = "stories/no-such-story.json";
    EXPECT_EQ(asset.LoadedStory(engine, why), nullptr);
    EXPECT_NE(why.find("no-such-story.json"), std::string::npos) << why;
}

} // namespace
} // namespace pandal::test
