/*
 * Checks the budget panel's slider and the rows of the volunteer list against records changed by
 * the test. The slider takes its range from the total budget when the panel opens, and its label
 * follows each value at once. The rows work the other way: the assign buttons and the status are
 * brought up to date on a stepped frame, from the selected task and the row's volunteer. A test
 * therefore reopens the panel after changing the total, and steps a frame after changing a task or
 * volunteer.
 */
#include <string>

#include "PanelFixture.h"
#include "core/FloatVarriable.h"
#include "panels/TaskBudgetSetter.h"
#include "panels/VolunteerListItemUI.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace pandal::test {
namespace {

// Ends in a slash so that a row name can follow directly.
constexpr const char* rows = "Panels/VolunteerList/Box/List/Content/";

struct VolunteerPanelsTest : PanelFixture {
    TaskBudgetSetter& budget() { return Get<TaskBudgetSetter>("Panels/BudgetPanel"); }
    Slider& slider() { return Get<Slider>("Panels/BudgetPanel/Box/Slider"); }
    bool AssignShown(const std::string& row) { return scene->Find(rows + row + "/Assign")->IsActiveSelf(); }
    bool UnassignShown(const std::string& row) { return scene->Find(rows + row + "/Unassign")->IsActiveSelf(); }
};

TEST_F(VolunteerPanelsTest, BudgetSliderRunsFromFiftyToTheTotalInWholeEurosAndKeepsItsPlace)
{
    struct Case {
        float total;
        float before; // where the player left the slider
        float after;
        const char* label;
    };
    // A value within the new range stays, both ends included; with a total of 200, a slider left
    // at 300 comes down to 200.
    const Case cases[] = {
        {1000.0f, 300.0f, 300.0f, "Budget : 300"},
        {1000.0f, 1000.0f, 1000.0f, "Budget : 1000"},
        {200.0f, 300.0f, 200.0f, "Budget : 200"},  // the total shrank: brought into range
        {5000.0f, 50.0f, 50.0f, "Budget : 50"},
        {5000.0f, 4999.0f, 4999.0f, "Budget : 4999"},
    };
    for (const Case& c : cases) {
        // Opens with a wide range first. Without this the case after the total of 200 would start
        // with a maximum of 200, and the value it sets could be cut before the case begins.
        Asset<FloatVarriable>("totalBudget").Value = 5000.0f;
        budget().OpenTaskBudgetPanel();
        slider().SetValue(c.before);
        budget().CloseTaskBudgetPanel();
        // The total changes while the panel is closed, so the new maximum has to be picked up on
        // opening.
        Asset<FloatVarriable>("totalBudget").Value = c.total;
        budget().OpenTaskBudgetPanel();
        EXPECT_EQ(slider().minValue, 50.0f);
        EXPECT_EQ(slider().maxValue, c.total);
        EXPECT_TRUE(slider().wholeNumbers);
        EXPECT_EQ(slider().value, c.after) << c.total << " from " << c.before;
        EXPECT_EQ(Label("Panels/BudgetPanel/Box/Amount"), c.label);
        EXPECT_EQ(Get<PanelGroup>("Panels/BudgetPanel").alpha, 1.0f);
    }
    // The last case left the range at 50 to 5000, so only the rounding to whole euros turns 123.4
    // into 123.
    slider().SetValue(123.4f);
    EXPECT_EQ(Label("Panels/BudgetPanel/Box/Amount"), "Budget : 123");
}

TEST_F(VolunteerPanelsTest, RowsOfferAssignOrUnassignByTheSelectedTaskOnly)
{
    // The shipped record rather than a new one, because the Ayush row shows this volunteer.
    Volunteer& ayush = Asset<Volunteer>("ayush");
    Task& sound = NewTask(SERVICE_CATEGORIES::Music, "Cultural Programme");
    Task& bhog = NewTask(SERVICE_CATEGORIES::Food);
    sound.assignedVolunteers = {&ayush};
    ayush.myCurrentStatus = STAFF_STATUS::Busy;

    struct Case {
        Task* selected;
        bool assign, unassign; // for Ayush's row
    };
    // The order of the cases matters. Both null cases expect what the case before them left, once
    // Assign and once Unassign, so a fixed default for "no task" would fail one of them.
    const Case cases[] = {
        {&sound, false, true},
        {&bhog, true, false},  // busy elsewhere, offered all the same
        {nullptr, true, false}, // no task: the buttons stay as they were
        {&sound, false, true},
        {nullptr, false, true},
    };
    for (const Case& c : cases) {
        selection->selectedTask = c.selected;
        // Selecting a task raises no event here; the row reads the selection on the frame. The
        // status label is checked in the null cases too.
        Frames(1);
        EXPECT_EQ(AssignShown("Ayush"), c.assign);
        EXPECT_EQ(UnassignShown("Ayush"), c.unassign);
        EXPECT_EQ(Label(std::string(rows) + "Ayush/Status"), "Status Busy");
    }
}

TEST_F(VolunteerPanelsTest, RowsShowRatingsStatusAndExpertiseOfTheirVolunteer)
{
    Volunteer& v = NewVolunteer("Mrs. Ghosh");
    v.volunteerDescription = "Knows every shop in the market";
    v.creativeRating = 7.0f;
    v.hardWorkingRating = 4.5f;
    v.clevernessRating = 0.0f;
    v.myCurrentStatus = STAFF_STATUS::MetAnAccedent;
    // FOOD is listed twice, which must leave its icon simply on.
    v.volunteerExperties = {CHALLANGES::FOOD, CHALLANGES::MUSIC, CHALLANGES::FOOD};
    const std::string row = std::string(rows) + "Samu/";
    // Hands a shipped row another volunteer. The labels and icons are checked before any frame, so
    // SetupUI has to fill them itself.
    Get<VolunteerListItemUI>(row).SetupUI(&v);
    EXPECT_EQ(Label(row + "Name"), "Mrs. Ghosh");
    EXPECT_EQ(Label(row + "Description"), "Knows every shop in the market");
    EXPECT_EQ(Label(row + "Ratings/Creative"), "Creative 7");
    EXPECT_EQ(Label(row + "Ratings/Hardworking"), "Hardworking 4.5");
    EXPECT_EQ(Label(row + "Ratings/Cleverness"), "Cleverness 0");
    EXPECT_EQ(Label(row + "Status"), "Status MetAnAccedent");
    for (const char* name : {"MUSIC", "TRADITION", "DECORATION", "MANAGEMENT", "FOOD", "CULTURE"}) {
        const bool wanted = std::string(name) == "FOOD" || std::string(name) == "MUSIC";
        EXPECT_EQ(scene->Find(row + "Expertise/" + name)->IsActiveSelf(), wanted) << name;
    }
    // Changed after SetupUI, so the row must keep reading the volunteer it was given.
    v.myCurrentStatus = STAFF_STATUS::Sick;
    Frames(1);
    EXPECT_EQ(Label(row + "Status"), "Status Sick");
}

} // namespace
} // namespace pandal::test
