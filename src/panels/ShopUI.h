#pragma once
// The food shop of the selected vendor. Every opening builds fresh food rows
// (so the cart starts empty) and shows the cart's item count; closing keeps
// the rows. Ordering puts the vendor on the selected task, records how many
// items were ordered, adds what they cost to the money spent and, when any
// non-veg food is in the cart, records one punishment for the order.
// Beside the count, an optional label shows what the cart costs and what the
// budget keeps after it; one order per cart: the order button rests after an
// order until the cart changes or the shop opens again.
#include <cstdint>
#include <vector>

#include "core/FloatVarriable.h"
#include "core/SelectedObjects.h"
#include "core/TGameEvent.h"
#include "platform/Component.h"
#include "platform/Prefab.h"
#include "platform/Reflect.h"

namespace pandal {

class Button;
class FoodItemUI;
class Text;

class ShopUI final : public Component {
    PANDAL_TYPE(ShopUI)

    Ref<SceneObject> itemsParent;
    Ref<SelectedObjects> selectedObjects;
    Ref<Prefab> foodItemUIprefab;
    Ref<Text> shopName;
    Ref<Text> totalCartValue;
    Ref<FloatVarriable> budgetUsed;
    std::vector<Ref<FoodItemUI>> foodItems;
    std::int32_t cartValue = 0;
    Ref<TGameEvent> newVendorAssinged;
    // Optional.
    Ref<Text> cartCost;
    Ref<Button> orderButton;
    Ref<FloatVarriable> totalBudget;

    void ShowItems();
    void UpdateCartValue();
    void OrderCart();
    void CloseUI();

private:
    void WriteCartValue();
    // The cart's price in euros; nonVeg tells whether it holds any non-veg food.
    float CartCost(bool& nonVeg) const;
    // "Cost" before an order, "Ordered for" after it, with the money left.
    void WriteCost(bool ordered, float cost);
    void SetOrderable(bool value);
};

} // namespace pandal
