/*
 * Fills one food row and keeps its cart count. SetUI binds a food and draws it; AddToCart moves
 * the count by a signed step, rewrites the label and raises updateCart. The count lives in inCart,
 * which ShopUI reads from each row to total the cart and its cost.
 */
#include "panels/FoodItemUI.h"

#include <algorithm>
#include <string>

#include "panels/PanelKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace pandal {

PANDAL_REGISTER(FoodItemUI, Component)
{
    type.Field("targetFood", &FoodItemUI::targetFood)
        .Field("imgFoodImage", &FoodItemUI::imgFoodImage)
        .Field("textFoodName", &FoodItemUI::textFoodName)
        .Field("textFoodPrice", &FoodItemUI::textFoodPrice)
        .Field("textInCart", &FoodItemUI::textInCart)
        .Field("nonVegIcon", &FoodItemUI::nonVegIcon)
        .Field("vegIcon", &FoodItemUI::vegIcon)
        .Field("minusButton", &FoodItemUI::minusButton)
        .Field("inCart", &FoodItemUI::inCart).Range(0, 1e6)
        .Field("updateCart", &FoodItemUI::updateCart)
        .Operation("SetUI", &FoodItemUI::SetUI)
        .Operation("AddToCart", &FoodItemUI::AddToCart);
}

void FoodItemUI::SetUI(Ref<Food> food)
{
    targetFood = food;
    const Food* f = targetFood.Get();
    // The reference is already replaced here, so with no food the row keeps its old picture and
    // labels, yet ShopUI leaves it out of the cost.
    if (!f) {
        LogFieldFault("targetFood");
        return;
    }
    panelkit::Picture(*this, imgFoodImage, "imgFoodImage", f->foodImage);
    panelkit::Write(*this, textFoodName, "textFoodName", f->foodName);
    panelkit::Write(*this, textFoodPrice, "textFoodPrice", "€" + std::to_string(f->price));
    if (!panelkit::Switch(nonVegIcon, !f->isVeg))
        LogFieldFault("nonVegIcon");
    if (!panelkit::Switch(vegIcon, f->isVeg))
        LogFieldFault("vegIcon");
}

void FoodItemUI::AddToCart(std::int32_t step)
{
    // Widened so that no step can overflow the count on its way to the floor of 0.
    const long long sum = static_cast<long long>(inCart) + step;
    // A count of 2 with a step of -5 sums to -3 and is stored as 0; a sum above INT32_MAX is
    // stored as INT32_MAX.
    inCart = sum < 0 ? 0 : static_cast<std::int32_t>(std::min<long long>(sum, INT32_MAX));
    panelkit::Write(*this, textInCart, "textInCart", std::to_string(inCart));
    if (Button* minus = minusButton.Get())
        minus->SetInteractable(step != 0);
    else
        LogFieldFault("minusButton");
    // Raised after inCart is stored, so a listener that recounts the rows reads the new count.
    if (updateCart)
        updateCart->Raise();
    else
        LogFieldFault("updateCart");
}

} // namespace pandal
