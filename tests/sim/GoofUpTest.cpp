// A row's goof-up rules: the scripted check with its exemptions, the strike,
// the car-breakdown hand-over, the marker clearing and the two drawn checks.
#include "sim/TaskRowFixture.h"

namespace pandal::test {
namespace {

// Drives task rows minute by minute, or calls their checks directly, and compares the task's
// status, the row's marker, the shared selection, the raised events and the log with what each
// rule should leave. Struck builds a task, gives it one goof-up and binds a row to it; Minutes and
// At then evaluate that row at clock minutes, where 2520 is day 1, 18:00. A strike shows in
// several places at once, so the tests read them together. The selection, event list and log
// outlive a loop's case, so loops reset what they compare before reusing it.
struct GoofUpTest : TaskRowTest {
    Volunteer& pandit = Person("Panditji");

    // A running task (day 1, 18:00, two hours) whose first player goof-up has the knot.
    TaskUIListItem& Struck(const std::string& knot, const char* lead, bool byPlayer = true,
                           const std::string& name = "Mishap")
    {
        // The number is the count of tasks made so far, so a test's first row is named Task 0; the
        // expected log lines with the path List/Task 0 rely on that.
        Task& task = MakeTask("Task " + std::to_string(tasks.size()), 2);
        // A null lead leaves the volunteer list empty, which is how the tests reach the paths with
        // nobody to replace or select.
        if (lead)
            task.assignedVolunteers.emplace_back(&Person(lead));
        task.playerGoofUps.emplace_back(&Mishap(name, knot, byPlayer));
        TaskUIListItem& row = Row(task);
        row.panditJi = &pandit;
        row.SetupUI(&task);
        return row;
    }
};

// The task starts at minute 2520, so 2521 to 2525 are five evaluations that must pass quietly and
// 2526 is the sixth, where the strike falls if the lead is not exempt. Cases that must not strike
// go on to 2579, the last minute of the first hour, to show that the strike is absent and not
// merely late.
TEST_F(GoofUpTest, ScriptedGoofUpStrikesAtTheSixthRunningEvaluationUnlessTheLeadIsExempt)
{
    struct Case {
        const char* knot;
        const char* lead;
        bool byPlayer;
        bool strikes;
    };
    // Exemptions belong to a pair of knot and lead: Mr. De is spared for Need_more_prasad but
    // struck for Cultural_program_assistant_confusions. A player goof-up whose knot matches no
    // rule, such as the empty one, does not strike. With byPlayer false neither the knot nor the
    // lead matters, so the last two cases strike with an otherwise exempt lead and with nobody
    // assigned.
    const Case cases[] = {
        {"flower_missing_from_bodhon", "Mrs. Sarkar", true, false},
        {"flower_missing_from_bodhon", "Ayush", true, true},
        {"Flower_deco_is_getting_late", "Mr. De", true, false},
        {"Flower_deco_is_getting_late", "Ayush", true, false},
        {"Flower_deco_is_getting_late", "Mrs. Roy", true, true},
        {"Need_more_prasad", "Mr. De", true, false},
        {"Need_more_prasad", "Ayush", true, true},
        {"Cultural_program_assistant_confusions", "Mrs. Roy", true, false},
        {"Cultural_program_assistant_confusions", "Mr. De", true, true},
        {"Soundcheck_mishap_during_quiz", "Ayush", true, false},
        {"Soundcheck_mishap_during_quiz", "Mrs. Sarkar", true, true},
        {"need_more_prasad", "Ayush", true, false}, // knots compare exactly
        {"", "Ayush", true, false},
        {"Need_more_prasad", "Mr. De", false, true}, // not the player's doing: strikes whoever is on it
        {"", nullptr, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.knot) + " / " + (c.lead ? c.lead : "nobody") + (c.byPlayer ? "" : " / not by player"));
        // Without these resets a strike in one case would still be visible in the next, and a case
        // expecting no event would count the earlier one.
        events->raised.clear();
        selection.isGoofup = false;
        selection.selectedVolunteer = nullptr;
        TaskUIListItem& row = Struck(c.knot, c.lead, c.byPlayer);
        Task& task = *row.targetTask;
        // Taken before the strike, because the strike can put another volunteer into slot 0.
        Volunteer* lead = task.assignedVolunteers.empty() ? nullptr : task.assignedVolunteers[0].Get();
        Minutes(row, 2521, 2525);
        EXPECT_EQ(task.currentStatus, TASK_STATUS::Running) << "the first five running evaluations never strike";
        EXPECT_EQ(Raised("goofup"), 0);
        At(row, 2526);
        if (!c.strikes) {
            Minutes(row, 2527, 2579);
            EXPECT_EQ(task.currentStatus, TASK_STATUS::Running);
            EXPECT_FALSE(row.goofUpLocation->IsActiveSelf());
            EXPECT_EQ(Raised("goofup"), 0);
            continue;
        }
        EXPECT_EQ(task.currentStatus, TASK_STATUS::Halted);
        EXPECT_EQ(Label(row.status), "Halted");
        EXPECT_EQ(row.bgImage->color, row.haltedColor);
        EXPECT_TRUE(row.goofUpLocation->IsActiveSelf());
        EXPECT_TRUE(selection.isGoofup);
        EXPECT_EQ(selection.selectedTask.Get(), &task);
        EXPECT_EQ(selection.selectedGoofup.Get(), task.playerGoofUps[0].Get());
        // The flower knot hands the task to panditJi before the volunteer is selected, so both
        // slot 0 and the selection name the pandit. Other knots keep the lead, and with nobody
        // assigned the selection stays null.
        Volunteer* expected = std::string(c.knot) == "flower_missing_from_bodhon" ? &pandit : lead;
        EXPECT_EQ(selection.selectedVolunteer.Get(), expected);
        if (lead) {
            EXPECT_EQ(task.assignedVolunteers[0].Get(), expected);
        }
        EXPECT_EQ(Raised("goofup"), 1);
        // This line may be logged more than once, so only its presence is checked, while the next
        // one must appear exactly once. Both are matched letter for letter, including the spelling
        // and double spaces.
        EXPECT_GE(Count(std::string(c.knot) + "  ios going to happen"), 1);
        EXPECT_EQ(Count("===Goofup Mishap  happend"), 1);
        // At most one goof-up a row, even when it is taken up again in its first hour.
        task.currentStatus = TASK_STATUS::Assigned;
        Minutes(row, 2527, 2579);
        EXPECT_EQ(Raised("goofup"), 1);
        // Each case uses the same goof-up name, so the exact count above would grow from one
        // strike to the next without this.
        Log::Clear();
    }
}

TEST_F(GoofUpTest, FirstHourWithFewerThanSixEvaluationsGetsNoGoofUp)
{
    TaskUIListItem& row = Struck("Need_more_prasad", "Ayush");
    // Five evaluations, 2575 to 2579, fit into the first hour, one short of the six a strike
    // needs.
    Minutes(row, 2575, 2579);
    // The sixth evaluation comes at 2580, when the first hour is over, so it no longer strikes.
    // The range runs past the task's end at 2640, which lets the row reach Finished.
    Minutes(row, 2580, 2700);
    EXPECT_EQ(Raised("goofup"), 0);
    EXPECT_EQ(row.targetTask->currentStatus, TASK_STATUS::Finished);
}

TEST_F(GoofUpTest, StrikeWithoutALeadVolunteerStillHaltsAndSaysWhatIsMissing)
{
    TaskUIListItem& row = Struck("flower_missing_from_bodhon", nullptr);
    Minutes(row, 2521, 2526);
    EXPECT_EQ(row.targetTask->currentStatus, TASK_STATUS::Halted);
    EXPECT_TRUE(row.targetTask->assignedVolunteers.empty());
    // The missing lead is reported twice, once by the hand-over to panditJi and once by the
    // goof-up's own selection; neither report stops the halt or the event.
    EXPECT_EQ(Count("TaskUIListItem on List/Task 0: targetTask.assignedVolunteers has no lead volunteer for panditJi to replace"), 1);
    EXPECT_EQ(Count("TaskUIListItem on List/Task 0: targetTask.assignedVolunteers has no lead volunteer for the goof-up"), 1);
    EXPECT_EQ(Raised("goofup"), 1);
}

TEST_F(GoofUpTest, StrikeWithoutAMarkerStillHaltsAndSaysWhatIsMissing)
{
    TaskUIListItem& row = Struck("flower_missing_from_bodhon", nullptr);
    // Cleared after Struck has set the row up, so the marker is missing just when the strike wants
    // to show it.
    row.goofUpLocation = {};
    Minutes(row, 2521, 2526);
    EXPECT_EQ(row.targetTask->currentStatus, TASK_STATUS::Halted);
    EXPECT_EQ(Count("TaskUIListItem on List/Task 0: goofUpLocation is not set"), 1);
    EXPECT_EQ(Raised("goofup"), 1);
}

TEST_F(GoofUpTest, CarBreakdownOpensItsConversationAtThe61stFixedStepUnlessManaged)
{
    struct Case {
        int doneAt; // DoneManaging just before this fixed step; 0: never
        int calls;
    };
    // DoneManaging runs before the step of the same number. At 30 or 61 it still prevents the call
    // made in step 61; at 62 the call has already happened, so one is counted.
    const Case cases[] = {{0, 1}, {30, 0}, {61, 0}, {62, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doneAt);
        auto* manager = scene.CreateObject("Manager").AddComponent<GoofUpManagerStandIn>();
        list->conversationMangerScript = manager;
        // Two things matter here: byPlayer false makes the strike certain whoever leads, and the
        // name carGoofUpName selects the breakdown's delayed conversation.
        TaskUIListItem& row = Struck("Car_broke_down", "Ayush", false, TaskUIListItem::carGoofUpName);
        // The strike at 2526 starts the wait, so the loop below counts its fixed steps from there.
        Minutes(row, 2521, 2526);
        for (int step = 1; step <= 200; ++step) {
            if (step == c.doneAt)
                row.DoneManaging();
            engine.Step(Time::FixedDeltaTime());
            if (step == 60) {
                EXPECT_EQ(manager->calls, 0);
            }
            if (step == 61) {
                EXPECT_EQ(manager->calls, c.calls);
                // The notification is still up at step 61 when the breakdown was managed, and gone
                // when the conversation has opened.
                EXPECT_EQ(row.mobileNotification->IsActiveSelf(), c.calls == 0);
            }
        }
        EXPECT_EQ(manager->calls, c.calls) << "once";
        // Engine steps run the whole scene, so this case's row is removed before the next case
        // counts its own calls.
        scene.DestroyNow(row.Owner());
    }
    TaskUIListItem& row = Struck("Car_broke_down", "Ayush", false, TaskUIListItem::carGoofUpName);
    // The missing manager is noticed when the conversation is due, not at the strike; 100 steps
    // pass that point and must leave a single log line.
    list->conversationMangerScript = nullptr;
    Minutes(row, 2521, 2526);
    for (int step = 0; step < 100; ++step)
        engine.Step(Time::FixedDeltaTime());
    EXPECT_EQ(Count("AllTaskUI on List: conversationMangerScript is not set"), 1);
}

TEST_F(GoofUpTest, MarkerClearingRunsTheSelectedRowsTaskOnly)
{
    // The starting status does not matter: even a Finished task goes back to Running when its row
    // clears the marker.
    for (TASK_STATUS from : {TASK_STATUS::Halted, TASK_STATUS::Assigned, TASK_STATUS::Finished}) {
        SCOPED_TRACE(std::string(EnumName(from)));
        TaskUIListItem& mine = Struck("Need_more_prasad", "Ayush");
        TaskUIListItem& other = Struck("Need_more_prasad", "Ayush");
        mine.targetTask->currentStatus = from;
        other.targetTask->currentStatus = from;
        mine.goofUpLocation->Show();
        other.goofUpLocation->Show();
        // Both rows are in the same state and get the same call, so this selection is all that
        // tells them apart.
        selection.selectedTask = mine.targetTask;
        mine.CheckAndDisableGoofupMarker();
        other.CheckAndDisableGoofupMarker();
        EXPECT_EQ(mine.targetTask->currentStatus, TASK_STATUS::Running);
        EXPECT_FALSE(mine.goofUpLocation->IsActiveSelf());
        EXPECT_EQ(other.targetTask->currentStatus, from);
        EXPECT_TRUE(other.goofUpLocation->IsActiveSelf());
    }
}

// The drawn checks on seeds 1 to 200: a first draw of 0..9 lets the check on at 0
// or 1 (about a fifth of the seeds), then an index below the count less one, so
// the last entry is never drawn. The tallies are the engine's seeded stream's.
TEST_F(GoofUpTest, DrawnChecksUseTheirBoundsOnTheSeededRandom)
{
    struct Pool {
        bool random; // the random check, else the player check on a non-food task
        int size;
        int off;                // seeds whose first draw kept the check off
        std::vector<int> drawn; // how often each entry was drawn
    };
    // The counts add up to the 200 seeds: 158 off and 42 on, split 21 and 21 over the first two of
    // three entries. With a single entry the count less one is 0, yet entry 0 is still drawn all
    // 42 times.
    const Pool pools[] = {{true, 3, 158, {21, 21, 0}}, {true, 1, 158, {42}}, {false, 3, 158, {21, 21, 0}}};
    for (const Pool& pool : pools) {
        SCOPED_TRACE(std::to_string(pool.random) + " " + std::to_string(pool.size));
        std::vector<int> drawn(static_cast<size_t>(pool.size), 0);
        int off = 0;
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            // Seeding for each round makes its draws depend on the seed alone, not on how many
            // draws earlier rounds used.
            Random::Seed(seed);
            Task& task = MakeTask("Pool", 2, SERVICE_CATEGORIES::Decoration);
            task.assignedVolunteers.emplace_back(&Person("Ayush"));
            for (int i = 0; i < pool.size; ++i)
                (pool.random ? task.randomGoofUps : task.playerGoofUps).emplace_back(&Mishap("G", "K", true));
            TaskUIListItem& row = Row(task);
            // A goof-up left from the previous seed would make a round that stayed off look like a
            // strike.
            selection.selectedGoofup = nullptr;
            selection.isGoofup = false;
            // The result is false whether or not the check strikes, so the outcome is read from
            // selectedGoofup below.
            EXPECT_FALSE(pool.random ? row.CheckForRandomGoofUp(&task) : row.CheckForPlayerGoofup(&task));
            const auto& goofs = pool.random ? task.randomGoofUps : task.playerGoofUps;
            if (!selection.selectedGoofup) {
                ++off;
                EXPECT_EQ(task.currentStatus, TASK_STATUS::NotAssigned);
                EXPECT_FALSE(row.goofedUpAllReady);
            } else {
                // The entries share name and knot, so the drawn one is found by its address; each
                // comparison adds 1 or 0 to its tally.
                for (size_t i = 0; i < goofs.size(); ++i)
                    drawn[i] += selection.selectedGoofup.Get() == goofs[i].Get();
                EXPECT_EQ(task.currentStatus, TASK_STATUS::Halted);
                EXPECT_TRUE(row.goofUpLocation->IsActiveSelf());
                EXPECT_TRUE(row.goofedUpAllReady);
                EXPECT_FALSE(selection.isGoofup) << "the drawn checks leave isGoofup alone";
                EXPECT_FALSE(row.CheckForRandomGoofUp(&task));
            }
            scene.DestroyNow(row.Owner());
        }
        EXPECT_EQ(off, pool.off);
        EXPECT_EQ(drawn, pool.drawn);
    }
}

// The food check runs in every running evaluation of a food task.
TEST_F(GoofUpTest, FoodOrderAgainstGuestsEarnsARewardOrHaltsTheTask)
{
    struct Case {
        int ordered;
        bool halts;
        const char* reward;
        const char* punishment;
    };
    // An order of 80 halts the task with a punishment, 100 changes nothing, and 120 earns a reward
    // while the task keeps running.
    const Case cases[] = {
        {80, true, nullptr, "Insufficient amount of food orderd for Bhog"},
        {100, false, nullptr, nullptr},
        {120, false, "Sufficient amount of food orderd for Bhog", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ordered);
        events->raised.clear();
        selection.rewards.clear();
        selection.punishments.clear();
        selection.isGoofup = false;
        Task& task = MakeTask("Bhog", 2, SERVICE_CATEGORIES::Food);
        task.assignedVolunteers.emplace_back(&Person("Mr. De")); // exempt from the scripted prasad goof-up
        task.assignedVendors.emplace_back(&Supplier());
        task.playerGoofUps.emplace_back(&Mishap("Not Enough Prasad", "Need_more_prasad", true));
        task.noOfItemsOrdered = c.ordered;
        TaskUIListItem& row = Row(task);
        row.SetupUI(&task);
        // These are 59 evaluations, yet each list may hold one entry at most, so the reward or
        // punishment must not repeat every minute.
        Minutes(row, 2521, 2579);
        EXPECT_EQ(task.currentStatus, c.halts ? TASK_STATUS::Halted : TASK_STATUS::Running);
        EXPECT_EQ(Raised("goofup"), c.halts ? 1 : 0);
        EXPECT_EQ(selection.isGoofup, c.halts);
        EXPECT_EQ(row.goofUpLocation->IsActiveSelf(), c.halts);
        EXPECT_EQ(selection.rewards, c.reward ? std::vector<std::string>{c.reward} : std::vector<std::string>{});
        EXPECT_EQ(selection.punishments,
                  c.punishment ? std::vector<std::string>{c.punishment} : std::vector<std::string>{});
        // The reward sets this flag as well as the halt does; only the order of 100 leaves it
        // clear.
        EXPECT_EQ(row.goofedUpAllReady, c.ordered != 100);
    }
}

} // namespace
} // namespace pandal::test
