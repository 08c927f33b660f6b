// The story bindings: each external function and the budget observer, run
// from a story line in both presenters that bind them.
#include "DialogueFixture.h"

#include <functional>

#include "core/FloatVarriable.h"

namespace pandal::test {
namespace {

using BindingsTest = DialogueFixture;


// One story knot, with the state it needs beforehand and the effects expected afterwards. The knot
// has to exist in the fixture story of each presenter the row is flagged for.
struct Row {
    const char* name;
    const char* knot;
    bool venue, chat; // which presenters run the row
    // May be null, in which case the knot runs on the state the fixture leaves, with no task or
    // volunteer selected.
    std::function<void(BindingsTest&)> setUp;
    // Receives the presenter's reference string, so a row whose effects differ between chat and
    // venue can tell which one ran.
    std::function<void(BindingsTest&, const char* presenter)> check;
};

// Returns the asset held by the engine's database, not a copy, so a change made in setUp is what
// the story's functions see and what check reads back.
Task& PrasadTask(BindingsTest& t) { return t.Asset<Task>("prasadTask"); }
float Spent(BindingsTest& t) { return t.Asset<FloatVarriable>("budgetSpent").Value; }

void SelectPrasadAndAyush(BindingsTest& t)
{
    t.Selection().selectedTask = &PrasadTask(t);
    t.Selection().selectedVolunteer = &t.Asset<Volunteer>("ayush");
}

// The lambdas take the fixture as a parameter because the table is built at namespace scope,
// before a test object exists. Cases keeps pointers into this array, so it has to stay in static
// storage.
const Row rows[] = {
    {"GetItem returns 2 for any name", "call_get_item", true, true, nullptr,
     [](BindingsTest& t, const char* p) {
         (void)p;
         t.Run(std::string("expect-log \"chat: Ayush : 2 and 2\""));
     }},
    {"names of the selected task and volunteer", "call_names", true, true, SelectPrasadAndAyush,
     [](BindingsTest& t, const char*) {
         t.Run("expect-log \"chat: Ayush : " + PrasadTask(t).taskName + " by Ayush\"");
     }},
    {"names without a selection are empty, logged", "call_names", true, true, nullptr,
     [](BindingsTest& t, const char* p) {
         // With both names empty only the word between them is left of the line, and the spaces
         // around it are trimmed.
         t.Run("expect-log \"chat: Ayush : by\"");
         // The logged prefix is the presenter's type followed by its object path, so the expected
         // text depends on which of the two ran the row.
         const std::string who = std::string(p).find("Chat") != std::string::npos ? "InkWrapper on Dialogue/Chat"
                                                                                 : "InkWrapperVenue on Dialogue/Venue";
         EXPECT_TRUE(t.Logged(who + ": selectedObjects.selectedTask is not set for GetSelectedTaskName"))
             << t.LogSince(0);
     }},
    {"AssignTask replaces the lead, keeps the second, pays the sweet spot", "call_assign", true, true,
     [](BindingsTest& t) {
         SelectPrasadAndAyush(t);
         // Two volunteers are needed to tell replacing from appending or clearing: Mr. De stands
         // at index 0 and Samu at index 1. Afterwards index 0 must be Ayush, with Samu still at
         // index 1.
         PrasadTask(t).assignedVolunteers = {&t.Asset<Volunteer>("mrDe"), &t.Asset<Volunteer>("samu")};
     },
     [](BindingsTest& t, const char*) {
         Task& task = PrasadTask(t);
         ASSERT_EQ(task.assignedVolunteers.size(), 2u);
         EXPECT_EQ(task.assignedVolunteers[0].Get(), &t.Asset<Volunteer>("ayush"));
         EXPECT_EQ(task.assignedVolunteers[1].Get(), &t.Asset<Volunteer>("samu"));
         EXPECT_EQ(task.budgetAllocated, task.budgetSweetSpot);
         // Spending starts at 0, so after one assignment it equals the sweet spot exactly.
         EXPECT_EQ(Spent(t), task.budgetSweetSpot);
         // Assigning somebody does not by itself move the status on. This task was not halted, so
         // it stays NotAssigned and no goof-up is reported as resolved.
         EXPECT_EQ(task.currentStatus, TASK_STATUS::NotAssigned);
         EXPECT_EQ(t.Asset<Volunteer>("ayush").myCurrentStatus, STAFF_STATUS::Busy);
         EXPECT_EQ(t.Raised("goofUpResolved"), 0);
         EXPECT_EQ(t.Raised("newVolunteerAssigned"), 1);
     }},
    {"AssignTask twice pays twice; a halted task is resolved and assigned", "call_assign_twice", true, true,
     [](BindingsTest& t) {
         SelectPrasadAndAyush(t);
         // Halted is the one difference in state from a plain assignment. It is what makes the
         // status change to Assigned and raises goofUpResolved.
         PrasadTask(t).currentStatus = TASK_STATUS::Halted;
     },
     [](BindingsTest& t, const char*) {
         Task& task = PrasadTask(t);
         // The list starts empty, so one call adds Ayush as lead and the other replaces that lead
         // with the same person. The size therefore stays 1 instead of growing to 2.
         EXPECT_EQ(task.assignedVolunteers.size(), 1u);
         // The charge is added per call, even when the same volunteer is assigned to the same task
         // again.
         EXPECT_EQ(Spent(t), 2 * task.budgetSweetSpot);
         EXPECT_EQ(task.currentStatus, TASK_STATUS::Assigned);
         // One raise for two assignments: once the task has left Halted, a further assignment has
         // nothing to resolve, while newVolunteerAssigned is still raised for both calls.
         EXPECT_EQ(t.Raised("goofUpResolved"), 1);
         EXPECT_EQ(t.Raised("newVolunteerAssigned"), 2);
     }},
    {"AssignTask without a volunteer does nothing", "call_assign", true, true,
     [](BindingsTest& t) { t.Selection().selectedTask = &PrasadTask(t); },
     [](BindingsTest& t, const char*) {
         // A missing volunteer has to stop the call before its first effect: no lead, no payment
         // and no event, even though a task is selected.
         EXPECT_TRUE(PrasadTask(t).assignedVolunteers.empty());
         EXPECT_EQ(Spent(t), 0.0f);
         EXPECT_EQ(t.Raised("newVolunteerAssigned"), 0);
     }},
    {"ResumeWork", "call_resume", true, true, SelectPrasadAndAyush,
     [](BindingsTest& t, const char* p) {
         const bool chat = std::string(p).find("Chat") != std::string::npos;
         // The chat's resumes the task; the venue's only ends the conversation.
         EXPECT_EQ(PrasadTask(t).currentStatus, chat ? TASK_STATUS::Assigned : TASK_STATUS::NotAssigned);
         EXPECT_EQ(t.Raised("goofUpResolved"), chat ? 1 : 0);
         EXPECT_EQ(t.Raised("conversationEnded"), chat ? 0 : 1);
     }},
    {"PayMoney with a negative amount lowers the spending and resumes", "call_pay", true, true,
     SelectPrasadAndAyush,
     [](BindingsTest& t, const char*) {
         // Spending starts at 0 and the amount is added with its sign, so it ends at -50. There is
         // no clamp at zero.
         EXPECT_EQ(Spent(t), -50.0f);
         EXPECT_EQ(PrasadTask(t).currentStatus, TASK_STATUS::Assigned);
         EXPECT_EQ(t.Raised("goofUpResolved"), 1);
     }},
    {"AddToScore and WrongAnswer in the venue", "call_score", true, false, nullptr,
     [](BindingsTest& t, const char*) {
         EXPECT_EQ(t.Asset<FloatVarriable>("playerScore").Value, 10.0f);
         EXPECT_EQ(t.Raised("correctAnswerGiven"), 1);
         // The wrong answer is checked through its log line alone, with nothing after the colon.
         t.Run("expect-log \"Player current score : 10\"\nexpect-log \"Wrong Answer Given : \"");
     }},
    {"AddToScore in the chat only logs", "call_score", false, true, nullptr,
     [](BindingsTest& t, const char*) {
         // The same knot as in the venue row, but here the score asset must stay at 0 and no event
         // may be raised. The log line still reports 10.
         EXPECT_EQ(t.Asset<FloatVarriable>("playerScore").Value, 0.0f);
         EXPECT_EQ(t.Raised("correctAnswerGiven"), 0);
         t.Run("expect-log \"Player current score : 10\"");
     }},
    {"the lists are opened", "call_lists", true, true, nullptr,
     [](BindingsTest& t, const char*) {
         EXPECT_EQ(t.Raised("openVoulenteerList"), 1);
         EXPECT_EQ(t.Raised("openVendorList"), 1);
     }},
    {"totalBudget shows on the budget label", "call_budget", true, true, nullptr,
     [](BindingsTest& t, const char*) { t.Run("expect Dialogue/Chat/Header/Budget:Text.text \"Buget : 250\""); }},
};

// A row paired with one presenter. It holds pointers only, so copying it into the test parameters
// is cheap, and it relies on the table outliving the tests.
struct Case {
    const Row* row;
    const char* presenter;
};

// Expands the table in row order, venue before chat. A row flagged for both gives two cases; the
// first row, for example, becomes cases 0 and 1.
std::vector<Case> Cases()
{
    std::vector<Case> out;
    for (const Row& row : rows) {
        if (row.venue)
            out.push_back({&row, "Dialogue/Venue:InkWrapperVenue"});
        if (row.chat)
            out.push_back({&row, "Dialogue/Chat:InkWrapper"});
    }
    return out;
}

// Joins the scene fixture with the test parameter, so every case gets its own engine and scene and
// no spending, status or tally carries over from another case.
class BindingTable : public DialogueFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(BindingTable, StoryLineActsOnTheGame)
{
    const Case& c = GetParam();
    SCOPED_TRACE(std::string(c.row->name) + " in " + c.presenter);
    // State must be set before the knot starts, because StartAtKnot already runs the first story
    // line and the functions it calls. An empty std::function would throw if called, hence the
    // test.
    if (c.row->setUp)
        c.row->setUp(*this);
    Run(std::string("call ") + c.presenter + ".StartAtKnot " + c.row->knot);
    c.row->check(*this, c.presenter);
}

INSTANTIATE_TEST_SUITE_P(Bindings, BindingTable, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Test names must be unique and made of letters, digits and
                             // underscores. The presenter string contains slashes and a colon, so
                             // it is reduced to one word, and call_assign is used by two rows, so
                             // the index is appended. The first two cases become
                             // call_get_item_venue_0 and call_get_item_chat_1.
                             std::string name = std::string(info.param.row->knot) + "_" +
                                                (std::string(info.param.presenter).find("Chat") != std::string::npos
                                                     ? "chat"
                                                     : "venue") +
                                                std::to_string(info.index);
                             return name;
                         });

// Compares whole vectors, so adding, removing, renaming or reordering a binding fails here. The
// misspelled names are part of what is compared and must be kept.
TEST_F(BindingsTest, BindingOrderIsTheStoryContract)
{
    auto names = [](const std::vector<BoundInkPresenter::Binding>& list) {
        std::vector<std::string> out;
        for (const auto& b : list)
            out.emplace_back(b.name);
        return out;
    };
    EXPECT_EQ(names(InkWrapper::BindingList()),
              (std::vector<std::string>{"GetItem", "GetSelectedTaskName", "GetSelectedVoluenteerName", "AssignTask",
                                        "ResumeWork", "PayMoney", "AddToScore", "OpenVoulenteerList",
                                        "OpenVendorList", "GetDayCount"}));
    // The venue's list is not the chat's with extras at the end: MarkNPC and the goof-up pair come
    // second to fourth, and GetDayCount is absent. The two lists have to be maintained separately.
    EXPECT_EQ(names(InkWrapperVenue::BindingList()),
              (std::vector<std::string>{"GetItem", "MarkNPC", "GoofupNotResolved", "GoofupResolved",
                                        "GetSelectedTaskName", "GetSelectedVoluenteerName", "AssignTask",
                                        "ResumeWork", "PayMoney", "AddToScore", "WrongAnswer",
                                        "OpenVoulenteerList", "OpenVendorList", "OpenJigsaw",
                                        "InitiatePuzzleDurga", "InitiatePuzzleFestival", "InitiatePuzzleYantra"}));
}

} // namespace
} // namespace pandal::test
