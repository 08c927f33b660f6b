// Conversation starts and map markers: which presenter runs which knot, who
// gets which marker, and what walking into a character does.
#include "DialogueFixture.h"

#include "platform/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace pandal::test {
namespace {

// Adds what these tests need beyond the shared fixture: a goof-up with a separate resolving knot,
// a look at a character's trigger, and a way to walk the avatar into one.
class ConversationManagerTest : public DialogueFixture {
public:
    // The goof-up starts at one knot and is resolved at another, which lets a test see which of
    // the two was chosen. The database takes ownership, so the reference stays usable after the
    // unique_ptr has been moved away.
    GoofUp& FixtureGoofUp()
    {
        auto goofUp = std::make_unique<GoofUp>();
        goofUp->id = "fixtureGoofUp";
        goofUp->goofUpName = "Keys Missing";
        goofUp->inkleKnotName = "sent_elsewhere";
        goofUp->resolveInkleName = "resolved";
        return *static_cast<GoofUp*>(engine.Assets().Add(std::move(goofUp)));
    }
    // A marked character can be walked into only while this collider is enabled, so the tests read
    // it as the second half of the marker's state.
    bool TriggerOn(const char* character)
    {
        return At<Collider2D>((std::string("Characters/") + character + ":BoxCollider2D").c_str()).IsEnabled();
    }
    // The avatar walks along the map's middle line to x, a step each fixed step, and stops there.
    void WalkTo(float x)
    {
        auto& body = At<Rigidbody2D>("Player:Rigidbody2D");
        // Read once, before the loop. The body moves during it, so reading the position again each
        // time would bend the even spacing.
        const float from = body.Position().x;
        const int steps = 20;
        for (int i = 1; i <= steps; ++i) {
            // Moves in twentieths of the distance instead of jumping, so the body passes through
            // the places in between. From 0 to 4 each step is 0.2, and the last one, i = 20, lands
            // exactly on x.
            body.MovePosition({from + (x - from) * static_cast<float>(i) / steps, 0.0f});
            Run("frames 1");
        }
    }
};

// Two map characters share the volunteer Ayush. A conversation marks just the first of them, while
// a goof-up marks both, so code that looks characters up by volunteer must not assume a single
// match.
TEST_F(ConversationManagerTest, MarkersForTwoCharactersOfOneVolunteer)
{
    Converstation& talk = Asset<Converstation>("statueTalk"); // Ayush's
    Selection().selctedConversation = &talk;
    Run(R"(call @eventConversationSpawned.Raise
        expect-log "Ayush target voulenteer Ayush"
        expect-active Characters/Ayush/Question yes
        expect-active Characters/AyushTwin/Question no)");
    // The trigger follows the marker: the unmarked twin must not start the conversation when the
    // avatar walks into it.
    EXPECT_TRUE(TriggerOn("Ayush"));
    EXPECT_FALSE(TriggerOn("AyushTwin"));

    Selection().selectedVolunteer = &Asset<Volunteer>("ayush");
    Selection().selectedGoofup = &Asset<GoofUp>("flowerMissing");
    Run(R"(call @goofupHappend.Raise
        expect-active Characters/Ayush/Exclamation yes
        expect-active Characters/AyushTwin/Exclamation yes
        expect-active Characters/MrDe/Exclamation no
        call @disableStatueBringer.Raise
        expect-active Characters/Ayush no
        expect-active Characters/AyushTwin yes)");
}

TEST_F(ConversationManagerTest, CarBreakdownMarksNobodyAndGoesToTheChat)
{
    Selection().selectedVolunteer = &Asset<Volunteer>("ayush");
    Selection().selectedGoofup = &Asset<GoofUp>("carBrokeDown");
    Selection().isGoofup = true;
    // Points the shipped goof-up at a knot the small fixture stories contain. Its name stays as it
    // is and is what the log line shows.
    Asset<GoofUp>("carBrokeDown").inkleKnotName = "car";
    Run(R"(call @goofupHappend.Raise
        expect-active Characters/Ayush/Exclamation no
        expect-active Characters/AyushTwin/Exclamation no
        call Dialogue/ConversationManager:ConversationManager.StartGoofUpManagement
        expect-log "Car Broke Down happend "
        expect "Dialogue/Chat/Scroll/MessageList/Element 0/Text:Text.text" "Ayush : The car broke down."
        expect Dialogue/Venue:InkWrapperVenue.storyRunning false)");
    // A regular conversation about the car goes to the chat too.
    Run(R"(call Dialogue/ConversationManager:ConversationManager.StartRegularConversation
        expect "Dialogue/Chat/Scroll/MessageList/Element 1/Text:Text.text" "Ayush : The car broke down."
        expect Dialogue/Venue:InkWrapperVenue.storyRunning false)");
}

TEST_F(ConversationManagerTest, StarMarkerByNameSelectsTheLastMatch)
{
    // Every character reports the name it is asked about, but none matches, so no star appears and
    // the selection stays null.
    Run(R"(call Dialogue/ConversationManager:ConversationManager.ShowStarMarker Nobody
        expect-log "Ayush star marking Nobody"
        expect-log "Mr. De star marking Nobody"
        expect-active Characters/Ayush/Star no
        expect-active Characters/MrDe/Star no)");
    EXPECT_EQ(Selection().selectedVolunteer.Get(), nullptr);
    Run(R"(call Dialogue/ConversationManager:ConversationManager.ShowStarMarker Ayush
        expect-active Characters/Ayush/Star yes
        expect-active Characters/AyushTwin/Star yes
        expect-active Characters/MrDe/Star no)");
    // Both Ayush characters matched, and both refer to the same volunteer asset, so the selection
    // is the same whichever of them set it last.
    EXPECT_EQ(Selection().selectedVolunteer.Get(), &Asset<Volunteer>("ayush"));
    EXPECT_TRUE(TriggerOn("AyushTwin"));
}

TEST_F(ConversationManagerTest, AskMentorKeepsTheMentorSelected)
{
    // Starting with somebody else selected makes the last check meaningful: it shows that
    // AskMentor replaced the selection and that the end of the chat did not put Ayush back.
    Selection().selectedVolunteer = &Asset<Volunteer>("ayush");
    Run(R"(call Dialogue/ConversationManager:ConversationManager.AskMentor
        expect "Dialogue/Chat/Scroll/MessageList/Element 0/Text:Text.text" "Shreya : Advice."
        expect Dialogue/Chat/Header/SpeakerName:Text.text Shreya
        tap Dialogue/Chat/Scroll
        expect Dialogue/Chat:InkWrapper.storyRunning false)");
    EXPECT_EQ(Selection().selectedVolunteer.Get(), &Asset<Volunteer>("mentorShreya"));
}

TEST_F(ConversationManagerTest, SelectedPersonRunsTheirAssignmentKnot)
{
    Selection().selectedVolunteer = &Asset<Volunteer>("ayush");
    Run(R"(call Dialogue/ConversationManager:ConversationManager.StartConversationWithSelectedPerson
        expect-log "Starting Conversation"
        expect "Dialogue/Chat/Scroll/MessageList/Element 0/Text:Text.text" "Ayush : Put me on it.")");
    // Without a selected volunteer: one line, nothing starts.
    Selection().selectedVolunteer = nullptr;
    // A missing selection is reported in the log under the manager's type and path, and the call
    // returns without an error to the driver.
    Run(R"(call Dialogue/ConversationManager:ConversationManager.StartConversationWithSelectedPerson
        expect-log "ConversationManager on Dialogue/ConversationManager: selectedObjects.selectedVolunteer is not set")");
}

// Follows one goof-up through two meetings. Ayush's knot sends the player to Mr. De and leaves the
// goof-up open; meeting Mr. De runs the resolving knot and closes it. The selection, the markers
// and goofUpNotResolved carry the state between the two.
TEST_F(ConversationManagerTest, GoofUpSentElsewhereIsResolvedByTheStarredCharacter)
{
    Selection().selectedVolunteer = &Asset<Volunteer>("ayush");
    Selection().selectedGoofup = &FixtureGoofUp();
    Selection().isGoofup = true;
    Run("call @goofupHappend.Raise\nexpect-active Characters/Ayush/Exclamation yes");
    // Ends in Ayush's trigger, which the goof-up event has just enabled. Without that event the
    // walk would start nothing.
    WalkTo(4.0f);
    Run(R"(expect-log Player
        expect-active Characters/Ayush/Exclamation no
        expect-active Characters/AyushTwin/Exclamation no
        expect Dialogue/Venue/DialogBox/DialogText:Text.text "Ayush : Ask Mr. De, he has the keys."
        tap Dialogue/Venue/DialogBox
        expect-active Characters/MrDe/Star yes
        tap Dialogue/Venue/DialogBox
        expect-log "It was a goofup"
        expect-log "Still not resolved"
        expect Joystick:PanelGroup.alpha 1
        expect Joystick:PanelGroup.blocksRaycasts true)");
    EXPECT_EQ(Raised("goofUpResolved"), 0);
    // This flag outlives the first conversation and sends the next one to resolveInkleName instead
    // of inkleKnotName.
    EXPECT_TRUE(Manager().goofUpNotResolved);
    EXPECT_FALSE(TriggerOn("Ayush")); // only marking enables a trigger again
    // Marking Mr. De with a star from inside the story also selected him, so the next meeting
    // belongs to him.
    EXPECT_EQ(Selection().selectedVolunteer.Get(), &Asset<Volunteer>("mrDe"));
    // Walks from 4 back to -4 in steps of 0.4. Ayush's trigger is off by now, so leaving his spot
    // cannot start his conversation again.
    WalkTo(-4.0f);
    Run(R"(expect Dialogue/Venue/DialogBox/DialogText:Text.text "Mr. De : Here are the keys."
        expect-active Characters/MrDe/Star no
        tap Dialogue/Venue/DialogBox
        tap Dialogue/Venue/DialogBox
        expect-log "Now resolved")");
    EXPECT_EQ(Raised("goofUpResolved"), 1);
    EXPECT_FALSE(Manager().goofUpNotResolved);
}

// Three signals disagree on purpose: a regular conversation is selected, isGoofup is false, and
// goofUpNotResolved is true. The last one must win, so the goof-up's resolving knot runs and not
// the statue talk.
TEST_F(ConversationManagerTest, NotResolvedWinsEvenWithoutAGoofUpAtHand)
{
    Selection().selectedGoofup = &FixtureGoofUp();
    Selection().selctedConversation = &Asset<Converstation>("statueTalk");
    Selection().isGoofup = false;
    Manager().goofUpNotResolved = true;
    // A leftover puzzle event from an earlier conversation. Starting a new one has to clear it, or
    // its end would open a puzzle the new story never asked for.
    Venue().targetPuzzleEvent = &Asset<TGameEvent>("openJigsaw");
    Run(R"(call @regularConversationEvent.Raise
        expect Dialogue/Venue/DialogBox/DialogText:Text.text "Mr. De : Here are the keys."
        expect Dialogue/Venue:InkWrapperVenue.targetPuzzleEvent null)");
}

TEST_F(ConversationManagerTest, ScheduledConversationRunsInTheVenue)
{
    Converstation& talk = Asset<Converstation>("statueTalk");
    // Replaces the shipped knot with one the fixture story contains. It has a single line, so one
    // tap ends it.
    talk.inkelKnotName = "plain";
    Selection().selctedConversation = &talk;
    Run("call @eventConversationSpawned.Raise");
    WalkTo(4.0f);
    Run(R"(expect Dialogue/Venue/DialogBox/DialogText:Text.text "Mr. De : Good evening."
        expect-active Characters/Ayush/Question no
        tap Dialogue/Venue/DialogBox)");
    EXPECT_EQ(Raised("conversationEnded"), 1);
    // The conversation is over and the avatar still stands there, so a trigger left enabled could
    // start the same talk again.
    EXPECT_FALSE(TriggerOn("Ayush"));
}

} // namespace
} // namespace pandal::test
