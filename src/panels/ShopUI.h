#pragma once
// The food shop of the selected vendor. Every opening builds fresh food rows
// (so the cart starts empty) and shows the cart's item count; closing keeps
// the rows. Ordering puts the vendor on the selected task, records how many
// items were ordered, adds what they cost to the money spent and, when any
// non-veg food is in the cart, records one punishment for the order.
#include <cstdint>
#include <vector>

#include "core/FloatVarriable.h"
#include "core/SelectedObjects.h"
#include "core/TGameEvent.h"
#include "platform/Component.h"
#include "platform/Prefab.h"
#include "platform/Reflect.h"

namespace pandal {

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

    void ShowItems();
    void UpdateCartValue();
    void OrderCart();
    void CloseUI();

private:
    void WriteCartValue();
};

} // namespace pandal
