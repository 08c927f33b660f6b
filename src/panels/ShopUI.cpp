#include "panels/ShopUI.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "panels/FoodItemUI.h"
#include "panels/PanelKit.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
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
        .Operation("ShowItems", &ShopUI::ShowItems)
        .Operation("UpdateCartValue", &ShopUI::UpdateCartValue)
        .Operation("OrderCart", &ShopUI::OrderCart)
        .Operation("CloseUI", &ShopUI::CloseUI);
}

void ShopUI::ShowItems()
{
    Log::Write("Opening Shop");
    cartValue = 0;
    WriteCartValue();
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
    for (size_t i = parent->Children().size(); i-- > 0 && scene;) {
        Log::Write("Deleting " + std::to_string(i));
        scene->DestroyNow(*parent->Children()[i]);
    }
    foodItems.clear();
    if (!vendor)
        return;
    for (const Ref<Food>& food : vendor->sellingItems) {
        SceneObject* row = panelkit::Instantiate(*this, foodItemUIprefab, "foodItemUIprefab", *parent);
        if (!row)
            return;
        FoodItemUI* item = row->GetComponent<FoodItemUI>();
        if (!item) {
            LogFieldFault("foodItemUIprefab", "has no FoodItemUI");
            return;
        }
        item->SetUI(food);
        foodItems.emplace_back(item);
    }
}

void ShopUI::UpdateCartValue()
{
    // Widened: many rows at huge counts must not wrap the total round.
    long long sum = 0;
    for (const Ref<FoodItemUI>& item : foodItems)
        if (const FoodItemUI* row = item.Get())
            sum += row->inCart;
    cartValue = static_cast<std::int32_t>(std::min<long long>(sum, INT32_MAX));
    WriteCartValue();
}

void ShopUI::OrderCart()
{
    Task* task = selectedObjects ? selectedObjects->selectedTask.Get() : nullptr;
    Vendor* vendor = selectedObjects ? selectedObjects->selectedVendor.Get() : nullptr;
    if (!task || !vendor) {
        LogFieldFault(!selectedObjects ? "selectedObjects"
                      : !task          ? "selectedObjects.selectedTask"
                                       : "selectedObjects.selectedVendor");
        return;
    }
    task->assignedVendors.emplace_back(vendor);

    // Money spent grows by what the food costs, in euros: the HUD shows it as money.
    float cost = 0.0f;
    bool nonVeg = false;
    for (const Ref<FoodItemUI>& item : foodItems) {
        const FoodItemUI* row = item.Get();
        const Food* food = row ? row->targetFood.Get() : nullptr;
        if (!food || row->inCart <= 0)
            continue;
        cost += static_cast<float>(food->price) * static_cast<float>(row->inCart);
        nonVeg |= !food->isVeg;
    }
    if (budgetUsed)
        budgetUsed->Value += cost;
    else
        LogFieldFault("budgetUsed");

    task->noOfItemsOrdered = cartValue;
    if (nonVeg)
        selectedObjects->punishments.push_back("You had ordered non veg items for " + task->taskName);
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

} // namespace pandal
