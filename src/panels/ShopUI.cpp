/*
 * Runs the food shop from opening to order. ShowItems clears the old rows and builds one per food
 * of the selected vendor; UpdateCartValue then recounts those rows, and OrderCart writes the
 * result to the selected task and to the money spent. The rows hold the real cart: cartValue is
 * only the item total from the last recount, while CartCost works out the price afresh from the
 * rows each time. The order button is switched on by opening and recounting and off by ordering.
 */
#include "panels/ShopUI.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "panels/FoodItemUI.h"
#include "panels/PanelKit.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/NumberFormat.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace pandal {

PANDAL_REGISTER(ShopUI, Component)
{
    type.Field("itemsParent", &ShopUI::itemsParent)
        .Field("selectedObjects", &ShopUI::selectedObjects)
        .Field("foodItemUIprefab", &ShopUI::foodItemUIprefab)
        .Field("shopName", &ShopUI::shopName)
        .Field("totalCartValue", &ShopUI::totalCartValue)
        .Field("budgetUsed", &ShopUI::budgetUsed)
        .Field("foodItems", &ShopUI::foodItems)
        .Field("cartValue", &ShopUI::cartValue).Range(0, 1e9)
        .Field("newVendorAssinged", &ShopUI::newVendorAssinged)
        .Field("cartCost", &ShopUI::cartCost)
        .Field("orderButton", &ShopUI::orderButton)
        .Field("totalBudget", &ShopUI::totalBudget)
        .Operation("ShowItems", &ShopUI::ShowItems)
        .Operation("UpdateCartValue", &ShopUI::UpdateCartValue)
        .Operation("OrderCart", &ShopUI::OrderCart)
        .Operation("CloseUI", &ShopUI::CloseUI);
}

void ShopUI::ShowItems()
{
    Log::Write("Opening Shop");
    cartValue = 0;
    // The count is reset and written before any early return below, so even a shop that can't
    // build its rows opens showing 0 items.
    WriteCartValue();
    SetOrderable(true);
    panelkit::ShowPanel(*this);
    const Vendor* vendor = selectedObjects ? selectedObjects->selectedVendor.Get() : nullptr;
    if (vendor)
        panelkit::Write(*this, shopName, "shopName", vendor->vendorName);
    else
        LogFieldFault(selectedObjects ? "selectedObjects.selectedVendor" : "selectedObjects");

    SceneObject* parent = itemsParent.Get();
    if (!parent) {
        LogFieldFault("itemsParent");
        return;
    }
    Scene* scene = parent->GetScene();
    // Counting down keeps the remaining indexes valid as children are removed: with three children
    // i runs 2, 1, 0. The test comes before the decrement, so an empty parent never enters the
    // loop. Without a scene nothing is removed.
    for (size_t i = parent->Children().size(); i-- > 0 && scene;) {
        Log::Write("Deleting " + std::to_string(i));
        scene->DestroyNow(*parent->Children()[i]);
    }
    // Drops the references to the removed rows, so no later total can take them in. With no vendor
    // the shop stays open with an empty list.
    foodItems.clear();
    if (!vendor)
        return;
    for (const Ref<Food>& food : vendor->sellingItems) {
        SceneObject* row = panelkit::Instantiate(*this, foodItemUIprefab, "foodItemUIprefab", *parent);
        if (!row)
            return;
        FoodItemUI* item = row->GetComponent<FoodItemUI>();
        // The template must carry a FoodItemUI. If it doesn't, building stops at the first row, as
        // each further one would fail the same way.
        if (!item) {
            LogFieldFault("foodItemUIprefab", "has no FoodItemUI");
            return;
        }
        item->SetUI(food);
        foodItems.emplace_back(item);
    }
    bool nonVeg = false;
    WriteCost(false, CartCost(nonVeg));
}

void ShopUI::UpdateCartValue()
{
    // Widened: many rows at huge counts must not wrap the total round.
    long long sum = 0;
    for (const Ref<FoodItemUI>& item : foodItems)
        if (const FoodItemUI* row = item.Get())
            sum += row->inCart;
    // The sum is capped at INT32_MAX before narrowing, so cartValue can't turn negative.
    cartValue = static_cast<std::int32_t>(std::min<long long>(sum, INT32_MAX));
    WriteCartValue();
    bool nonVeg = false;
    WriteCost(false, CartCost(nonVeg));
    // A changed cart is a new order, so the button that OrderCart switched off comes back here.
    SetOrderable(true);
}

void ShopUI::OrderCart()
{
    Task* task = selectedObjects ? selectedObjects->selectedTask.Get() : nullptr;
    Vendor* vendor = selectedObjects ? selectedObjects->selectedVendor.Get() : nullptr;
    // Both references are checked before anything is written, so an order that can't go through
    // leaves the task, the money and the label as they were.
    if (!task || !vendor) {
        LogFieldFault(!selectedObjects ? "selectedObjects"
                      : !task          ? "selectedObjects.selectedTask"
                                       : "selectedObjects.selectedVendor");
        return;
    }
    task->assignedVendors.emplace_back(vendor);

    // Money spent grows by what the food costs, in euros: the HUD shows it as money.
    bool nonVeg = false;
    // Taken once, so the amount added to the money spent and the amount shown on the label are the
    // same.
    const float cost = CartCost(nonVeg);
    if (budgetUsed)
        budgetUsed->Value += cost;
    else
        LogFieldFault("budgetUsed");

    task->noOfItemsOrdered = cartValue;
    // One entry per order, however many non-veg rows or plates the cart holds.
    if (nonVeg)
        selectedObjects->punishments.push_back("You had ordered non veg items for " + task->taskName);
    // Must follow the change to budgetUsed, because WriteCost no longer subtracts the cost itself
    // once ordered is true.
    WriteCost(true, cost);
    SetOrderable(false);
    if (newVendorAssinged)
        newVendorAssinged->Raise();
    else
        LogFieldFault("newVendorAssinged");
}

void ShopUI::CloseUI() { panelkit::HidePanel(*this); }

void ShopUI::WriteCartValue()
{
    panelkit::Write(*this, totalCartValue, "totalCartValue", "Total items in cart - " + std::to_string(cartValue));
}

float ShopUI::CartCost(bool& nonVeg) const
{
    float cost = 0.0f;
    nonVeg = false;
    for (const Ref<FoodItemUI>& item : foodItems) {
        const FoodItemUI* row = item.Get();
        const Food* food = row ? row->targetFood.Get() : nullptr;
        // Rows with a count of 0 are skipped before the veg check, so a non-veg food that is
        // merely on offer doesn't set nonVeg.
        if (!food || row->inCart <= 0)
            continue;
        // Both factors become float before the product, so a high price times a huge count can't
        // overflow an integer. Two plates at 120 and one at 80 add up to 320.
        cost += static_cast<float>(food->price) * static_cast<float>(row->inCart);
        nonVeg |= !food->isVeg;
    }
    return cost;
}

void ShopUI::WriteCost(bool ordered, float cost)
{
    Text* label = cartCost.Get();
    if (!label)
        return;
    std::string text = (ordered ? "Ordered for €" : "Cost €") + FormatNumber(cost);
    // After an order the money is spent already; before it, the cart would spend it.
    if (totalBudget && budgetUsed) {
        // With a budget of 1000, 200 used and a cart of 150, the label shows 650 before the order.
        // Ordering raises the used sum to 350, and 1000 - 350 - 0 gives 650 again. The result may
        // go below 0.
        const float left = totalBudget->Value - budgetUsed->Value - (ordered ? 0.0f : cost);
        text += " (Budget €" + FormatNumber(left) + (ordered ? " now)" : " after it)");
    }
    label->SetText(text);
}

void ShopUI::SetOrderable(bool value)
{
    if (Button* button = orderButton.Get())
        button->SetInteractable(value);
}

} // namespace pandal
