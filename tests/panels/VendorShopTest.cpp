/*
 * Follows the way from a selected task to its vendor: the list filtered by service, the choice in
 * a row, and the shop with its cart. A row's choice either assigns the vendor at once or opens the
 * shop, where only OrderCart assigns. The selected task has to be set before a row or the shop is
 * used, because the results are written to that task. Spending, punishments and raise counts live
 * in shared objects and run on between cases, so the loops compare differences or clear them
 * first.
 */
#include <set>
#include <string>
#include <vector>

#include "PanelFixture.h"
#include "core/FloatVarriable.h"
#include "panels/AllVendorListUI.h"
#include "panels/FoodItemUI.h"
#include "panels/ShopUI.h"
#include "panels/VendorListItemUI.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/Text.h"

namespace pandal::test {
namespace {

// Ends in a slash so that a row name can be appended; the same string also finds the container
// itself.
constexpr const char* vendorRows = "Panels/VendorList/Box/List/Content/";

struct VendorShopTest : PanelFixture {
    ShopUI& shop() { return Get<ShopUI>("Panels/Shop"); }
    VendorListItemUI& row(const std::string& name) { return Get<VendorListItemUI>(vendorRows + name); }
    // A reference into the shared asset, so the value lasts from one order to the next within a
    // test.
    float& spent() { return Asset<FloatVarriable>("budgetSpent").Value; }
    // A vendor with a menu of two veg foods at 40 and 10 and a non-veg one at 25, its shop open.
    Vendor& OpenShopOf(Task& task)
    {
        Vendor& v = NewVendor("Mitra Caterers", SERVICE_CATEGORIES::Food);
        v.sellingItems = {&NewFood("Khichuri", 40, true), &NewFood("Beguni", 10, true), &NewFood("Fish fry", 25, false)};
        // Points the shipped row at the test's vendor. This and the selection must be in place
        // before Selected, which opens the shop from them.
        row("MitraCaterers").targetVendor = &v;
        selection->selectedTask = &task;
        row("MitraCaterers").Selected();
        return v;
    }
    // An index past the end throws from at, which fails the test instead of reading beyond the
    // list.
    FoodItemUI& food(size_t i) { return *shop().foodItems.at(i).Get(); }
};

TEST_F(VendorShopTest, TheListShowsOnlyVendorsOfTheSelectedTasksService)
{
    struct Case {
        SERVICE_CATEGORIES service;
        std::set<std::string> shown;
    };
    const Case cases[] = {
        {SERVICE_CATEGORIES::Food, {"AnnapurnaBhog", "MitraCaterers", "BhimChandraSweets"}},
        {SERVICE_CATEGORIES::Flower, {"MallickGhatFlowers", "PhoolerDokan"}},
        {SERVICE_CATEGORIES::Music, {"BishnupurDhakis", "ShyamSound"}},
        {SERVICE_CATEGORIES::Volunteer, {}},
    };
    // The cases share one scene, so the rows hidden by the Food case have to come back for Flower
    // and Music, and the last case has to hide the whole list.
    for (const Case& c : cases) {
        Task& task = NewTask(c.service);
        selection->selectedTask = &task;
        Asset<TGameEvent>("openVendorList").Raise();
        EXPECT_EQ(Get<PanelGroup>("Panels/VendorList").alpha, 1.0f);
        std::set<std::string> shown;
        // Filtered rows stay children of the list, so the active flag, not their presence, tells
        // what is shown. The set leaves the row order out of the comparison.
        for (const auto& child : scene->Find(vendorRows)->Children())
            if (child->IsActiveSelf())
                shown.insert(child->name);
        EXPECT_EQ(shown, c.shown) << EnumName(c.service);
    }
}

TEST_F(VendorShopTest, ChoosingAVendorWithoutFoodTakesTheFirstSlotAndTakesUpAHaltedTask)
{
    struct Case {
        TASK_STATUS before;
        bool direct; // AssignVendor rather than the row's choice
        TASK_STATUS after;
        int resolved;
        float budget;
    };
    // Only a halted task changes status, to Assigned, and only then is goofupResolved raised. The
    // budget depends on the route instead: 300 survives the row's choice, while a direct
    // AssignVendor leaves 0, whatever the status.
    const Case cases[] = {
        {TASK_STATUS::Assigned, false, TASK_STATUS::Assigned, 0, 300.0f},
        {TASK_STATUS::Halted, false, TASK_STATUS::Assigned, 1, 300.0f},
        {TASK_STATUS::Halted, true, TASK_STATUS::Assigned, 1, 0.0f},
        {TASK_STATUS::Running, true, TASK_STATUS::Running, 0, 0.0f},
        {TASK_STATUS::NotAssigned, false, TASK_STATUS::NotAssigned, 0, 300.0f},
    };
    int resolved = 0, assigned = 0;
    for (const Case& c : cases) {
        Task& task = NewTask(SERVICE_CATEGORIES::Flower, "Bodhon Flowers");
        task.currentStatus = c.before;
        task.budgetAllocated = 300.0f;
        selection->selectedTask = &task;
        // Both vendors are chosen in turn. The first choice already lifts a halted task to
        // Assigned, so the second finds nothing to resolve: goofupResolved rises by 1,
        // newVendorAssinged by 2.
        for (const char* name : {"PhoolerDokan", "MallickGhatFlowers"})
            c.direct ? row(name).AssignVendor() : row(name).Selected();
        ASSERT_EQ(task.assignedVendors.size(), 1u) << "the second replaces the first";
        EXPECT_EQ(task.assignedVendors[0]->vendorName, "Mallick Ghat Flower Market");
        EXPECT_EQ(task.currentStatus, c.after);
        EXPECT_EQ(task.budgetAllocated, c.budget);
        // The counters hold totals since SetUp, so each case subtracts the total left by the one
        // before.
        EXPECT_EQ(Raised("goofupResolved") - resolved, c.resolved);
        EXPECT_EQ(Raised("newVendorAssinged") - assigned, 2);
        resolved = Raised("goofupResolved");
        assigned = Raised("newVendorAssinged");
        // The buttons catch up on a frame: the assigned vendor can't be chosen again, the replaced
        // one can.
        Frames(1);
        EXPECT_FALSE(scene->Find(std::string(vendorRows) + "MallickGhatFlowers/Choose")->GetComponent<Button>()->interactable);
        EXPECT_TRUE(scene->Find(std::string(vendorRows) + "PhoolerDokan/Choose")->GetComponent<Button>()->interactable);
    }
    EXPECT_EQ(Raised("openShop"), 0);
}

TEST_F(VendorShopTest, CartRules)
{
    // One press on a food row; by may be negative or larger than one.
    struct Step {
        size_t row;
        int by;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<int> counts;
        int items;
        float cost;
        size_t punishments;
    };
    // For the mixed cart, 5 x 40 + 1 x 25 gives 225 for 6 items. For the big step down, 10 - 25
    // stops at 0 and the next 2 make 2 items at 10, so 20; without the stop the count would be
    // -13. The cart total must drop by the 10 really removed, not by 25.
    const Case cases[] = {
        {"three at 40 cost 120", {{0, 1}, {0, 1}, {0, 1}}, {3, 0, 0}, 3, 120.0f, 0},
        {"minus on an empty count stays at 0", {{1, -1}, {1, -1}}, {0, 0, 0}, 0, 0.0f, 0},
        {"veg only from a mixed menu", {{0, 1}, {1, 1}}, {1, 1, 0}, 2, 50.0f, 0},
        {"one non-veg among five veg: one punishment", {{2, 1}, {0, 5}}, {5, 0, 1}, 6, 225.0f, 1},
        {"non-veg put back", {{2, 1}, {2, -1}}, {0, 0, 0}, 0, 0.0f, 0},
        {"a big step down stops at 0", {{1, 10}, {1, -25}, {1, 2}}, {0, 2, 0}, 2, 20.0f, 0},
        {"empty cart", {}, {0, 0, 0}, 0, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Task& task = NewTask(SERVICE_CATEGORIES::Food);
        Vendor& vendor = OpenShopOf(task);
        // The steps and checks below index rows 0 to 2, so the case has to stop here if the list
        // has another length.
        ASSERT_EQ(shop().foodItems.size(), 3u);
        EXPECT_EQ(Label("Panels/Shop/Box/Cart"), "Total items in cart - 0");
        for (const Step& s : c.steps)
            food(s.row).AddToCart(s.by);
        for (size_t i = 0; i < c.counts.size(); ++i) {
            EXPECT_EQ(food(i).inCart, c.counts[i]);
            EXPECT_EQ(food(i).textInCart->text, std::to_string(c.counts[i]));
        }
        // cartValue counts items, not money: three foods at 40 give 3 here and 120 only in the
        // amount spent.
        EXPECT_EQ(shop().cartValue, c.items);
        EXPECT_EQ(Label("Panels/Shop/Box/Cart"), "Total items in cart - " + std::to_string(c.items));
        EXPECT_TRUE(task.assignedVendors.empty()) << "the choice alone assigns nothing";

        // Taken just before the order, so that earlier cases don't count towards this one.
        const float spentBefore = spent();
        const int assignedBefore = Raised("newVendorAssinged");
        selection->punishments.clear();
        // An order goes through with an empty cart too: the vendor is assigned and the event
        // raised, with 0 items and nothing spent.
        shop().OrderCart();
        ASSERT_EQ(task.assignedVendors.size(), 1u);
        EXPECT_EQ(task.assignedVendors[0].Get(), &vendor);
        EXPECT_EQ(task.noOfItemsOrdered, c.items);
        EXPECT_EQ(spent() - spentBefore, c.cost);
        // One punishment per order with non-veg food, not one per item. It stops the case on a
        // mismatch, as the first entry is read next.
        ASSERT_EQ(selection->punishments.size(), c.punishments);
        if (c.punishments) {
            EXPECT_EQ(selection->punishments[0], "You had ordered non veg items for Prasad Distribution");
        }
        EXPECT_EQ(Raised("newVendorAssinged") - assignedBefore, 1);
        EXPECT_EQ(Get<PanelGroup>("Panels/Shop").alpha, 1.0f) << "ordering leaves the shop open";
    }
}

TEST_F(VendorShopTest, OrderingTwiceListsTheVendorTwiceAndReopeningStartsAFreshCart)
{
    Task& task = NewTask(SERVICE_CATEGORIES::Food);
    task.currentStatus = TASK_STATUS::Halted;
    OpenShopOf(task);
    EXPECT_EQ(Raised("openShop"), 1);
    EXPECT_EQ(Label("Panels/Shop/Box/Title"), "Mitra Caterers");
    // Two at 40 cost 80. The order doesn't empty the cart, so with one more at 10 the second order
    // is for 3 items at 90. The money adds up to 170, while noOfItemsOrdered is replaced: 3, not
    // 5.
    food(0).AddToCart(2);
    shop().OrderCart();
    food(1).AddToCart(1);
    shop().OrderCart();
    EXPECT_EQ(task.assignedVendors.size(), 2u);
    EXPECT_EQ(task.noOfItemsOrdered, 3);
    EXPECT_EQ(spent(), 80.0f + 90.0f);
    EXPECT_EQ(task.currentStatus, TASK_STATUS::Halted) << "an order resolves nothing by itself";
    EXPECT_EQ(Raised("goofupResolved"), 0);

    shop().CloseUI();
    EXPECT_EQ(Get<PanelGroup>("Panels/Shop").alpha, 0.0f);
    EXPECT_EQ(food(0).inCart, 2) << "closing keeps the cart";
    // Drops the lines logged so far, so that the comparison sees only what reopening writes: the
    // old rows go from the last to the first.
    Log::Clear();
    row("MitraCaterers").Selected();
    EXPECT_EQ(Log::Lines(), (std::vector<std::string>{"Opening Shop", "Deleting 2", "Deleting 1", "Deleting 0"}));
    ASSERT_EQ(shop().foodItems.size(), 3u);
    // No frame has passed since reopening, so the old rows must leave the content at once;
    // otherwise six children would be counted.
    EXPECT_EQ(scene->Find("Panels/Shop/Box/List/Content")->Children().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(food(i).inCart, 0);
    EXPECT_EQ(shop().cartValue, 0);
    EXPECT_EQ(Label("Panels/Shop/Box/Cart"), "Total items in cart - 0");
    EXPECT_EQ(food(2).textFoodPrice->text, "€25");
    EXPECT_TRUE(food(2).nonVegIcon->IsActiveSelf());
    EXPECT_FALSE(food(2).vegIcon->IsActiveSelf());
    EXPECT_TRUE(food(0).vegIcon->IsActiveSelf());
}

} // namespace
} // namespace pandal::test
