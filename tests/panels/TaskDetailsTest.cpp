/*
 * Drives the shipped task details panel from outside: a task goes into the shared selection, an
 * event asset is raised, and the labels, cards, tags and icons under the panel's box are read
 * back. The panel catches up in two ways, and the tests keep them apart. Budget and status follow
 * the record on a stepped frame, while staff cards and tags change on the raise itself, with no
 * frame in between. The records are edited directly, so an edit shows only after one of these two.
 */
#include <string>
#include <vector>

#include "PanelFixture.h"
#include "panels/AssignedStaffUI.h"
#include "panels/TaskDetailsUI.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/Text.h"

namespace pandal::test {
namespace {

constexpr const char* box = "Panels/TaskDetails/Box";

struct TaskDetailsTest : PanelFixture {
    TaskDetailsUI& details() { return Get<TaskDetailsUI>("Panels/TaskDetails"); }
    void Open(Task& task)
    {
        // The selection comes before the raise: callers check the labels without stepping a frame,
        // so the panel has to find the task while the event is being handled.
        selection->selectedTask = &task;
        Asset<TGameEvent>("openTaskDetails").Raise();
    }
    // Gives one "name / type" string per card in child order, so comparing the vector also checks
    // the order on screen. Each child under Cards must carry an AssignedStaffUI, as it is read
    // without a null check.
    std::vector<std::string> Cards()
    {
        std::vector<std::string> cards;
        for (const auto& child : scene->Find(std::string(box) + "/Staff/Cards")->Children()) {
            const auto* card = child->GetComponent<AssignedStaffUI>();
            cards.push_back(card->staffName->text + " / " + card->staffType->text);
        }
        return cards;
    }
    // The object name of a tag is the only thing here that tells a positive effector from a
    // negative one, so it goes in front of the text.
    std::vector<std::string> Tags()
    {
        std::vector<std::string> tags;
        for (const auto& child : scene->Find(std::string(box) + "/Effects/Tags")->Children())
            tags.push_back(child->name + ": " + child->GetComponentInChildren<Text>()->text);
        return tags;
    }
};

TEST_F(TaskDetailsTest, OpensOnTheSelectedTaskAndKeepsBudgetAndStatusCurrentWhileHidden)
{
    Task& task = NewTask(SERVICE_CATEGORIES::Food);
    task.tastDescription = "Bhog for the whole para";
    Open(task);
    EXPECT_EQ(Get<PanelGroup>("Panels/TaskDetails").alpha, 1.0f);
    EXPECT_TRUE(Get<PanelGroup>("Panels/TaskDetails").blocksRaycasts);
    EXPECT_EQ(Label(std::string(box) + "/Name"), "Prasad Distribution");
    EXPECT_EQ(Label(std::string(box) + "/Description"), "Bhog for the whole para");

    // The amounts pin down the number format: 120 shows no decimals, 250.5 and 99.25 keep theirs,
    // and 1234567 must not shrink to six digits or an exponent such as 1.23457e+06.
    struct Case {
        float budget;
        TASK_STATUS status;
        const char* budgetLabel;
        const char* statusLabel;
    };
    const Case cases[] = {
        {0.0f, TASK_STATUS::NotAssigned, "0€", "NotAssigned"},
        {120.0f, TASK_STATUS::Assigned, "120€", "Assigned"},
        {250.5f, TASK_STATUS::Running, "250.5€", "Running"},
        {1234567.0f, TASK_STATUS::Halted, "1234567€", "Halted"},
        {99.25f, TASK_STATUS::Finished, "99.25€", "Finished"},
    };
    // Hidden by the panel's own close button: the refresh goes on.
    Get<Button>(std::string(box) + "/Close").Press();
    EXPECT_EQ(Get<PanelGroup>("Panels/TaskDetails").alpha, 0.0f);
    for (const Case& c : cases) {
        // Plain writes to the record raise no event, so only the frame step below can bring them
        // to the labels.
        task.budgetAllocated = c.budget;
        task.currentStatus = c.status;
        Frames(1);
        EXPECT_EQ(Label(std::string(box) + "/Budget/Value"), c.budgetLabel);
        EXPECT_EQ(Label(std::string(box) + "/Status/Value"), c.statusLabel);
    }
}

TEST_F(TaskDetailsTest, StaffCardsListVendorsFirstAndFollowStaffChanges)
{
    Task& task = NewTask(SERVICE_CATEGORIES::Food);
    Open(task);
    EXPECT_TRUE(Cards().empty());

    Volunteer& mrDe = NewVolunteer("Mr. De");
    Volunteer& ayush = NewVolunteer("Ayush");
    Vendor& mitra = NewVendor("Mitra Caterers", SERVICE_CATEGORIES::Food);
    // Volunteers are set before the vendor, yet the vendor's card is expected first: the panel
    // sets the order, not the sequence of assignment.
    task.assignedVolunteers = {&mrDe, &ayush};
    task.assignedVendors = {&mitra};
    Asset<TGameEvent>("newVouleneerAssigned").Raise();
    EXPECT_EQ(Cards(), (std::vector<std::string>{"Mitra Caterers / Vendor", "Mr. De / Volunteer", "Ayush / Volunteer"}));

    // Takes out Mr. De. Raise carries no argument, so the panel can learn who left only by going
    // back to the task's lists.
    task.assignedVolunteers.erase(task.assignedVolunteers.begin());
    Asset<TGameEvent>("voulneteerUnassigned").Raise();
    EXPECT_EQ(Cards(), (std::vector<std::string>{"Mitra Caterers / Vendor", "Ayush / Volunteer"}));

    task.assignedVendors.clear();
    task.assignedVolunteers.clear();
    Asset<TGameEvent>("newVendorAssinged").Raise();
    EXPECT_TRUE(Cards().empty());
}

TEST_F(TaskDetailsTest, ChallengeIconsAndEffectorTagsShowExactlyTheTasksOwn)
{
    Task& task = NewTask(SERVICE_CATEGORIES::Music, "Cultural Programme");
    // CULTURE is listed twice on purpose: an icon is either on or off, so the repeat must change
    // nothing.
    task.challanges = {CHALLANGES::CULTURE, CHALLANGES::MUSIC, CHALLANGES::CULTURE};
    task.positiveEffectors = {"Loved by the para"};
    task.negetiveEffectors = {"Too loud", "Late start"};
    Open(task);
    Open(task); // old tags go; no duplicates
    const std::string icons = std::string(box) + "/Challenges/Icons/";
    // The icons are fixed children found by name. Checking the unwanted ones as well catches an
    // icon that is on without its challenge.
    for (const char* name : {"MUSIC", "TRADITION", "DECORATION", "MANAGEMENT", "FOOD", "CULTURE"}) {
        const bool wanted = std::string(name) == "MUSIC" || std::string(name) == "CULTURE";
        EXPECT_EQ(scene->Find(icons + name)->IsActiveSelf(), wanted) << name;
    }
    EXPECT_EQ(Tags(), (std::vector<std::string>{"PositiveEffector: Loved by the para", "NegativeEffector: Too loud",
                                                 "NegativeEffector: Late start"}));

    // This task has no challenges or effectors, so whatever the first task left on the panel has
    // to be gone after opening it.
    Task& quiet = NewTask(SERVICE_CATEGORIES::Hall, "Puja Quiz");
    Open(quiet);
    for (const char* name : {"MUSIC", "TRADITION", "DECORATION", "MANAGEMENT", "FOOD", "CULTURE"})
        EXPECT_FALSE(scene->Find(icons + name)->IsActiveSelf()) << name;
    EXPECT_TRUE(Tags().empty());
    EXPECT_EQ(Label(std::string(box) + "/Name"), "Puja Quiz");
}

} // namespace
} // namespace pandal::test
