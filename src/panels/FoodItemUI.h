#pragma once
// One food row of the shop: picture, name, price, a veg or non-veg mark, and
// how many of the food are in the cart. The count never goes below 0; every
// change is announced so the shop can recount.
#include <cstdint>

#include "core/Records.h"
#include "core/TGameEvent.h"
#include "platform/Component.h"
#include "platform/Reflect.h"

namespace pandal {

class Button;
class Image;
class Text;

class FoodItemUI final : public Component {
    PANDAL_TYPE(FoodItemUI)

    Ref<Food> targetFood;
    Ref<Image> imgFoodImage;
    Ref<Text> textFoodName;
    Ref<Text> textFoodPrice;
    Ref<Text> textInCart;
    Ref<SceneObject> nonVegIcon;
    Ref<SceneObject> vegIcon;
    Ref<Button> minusButton;
    std::int32_t inCart = 0;
    Ref<TGameEvent> updateCart;

    void SetUI(Ref<Food> food);
    void AddToCart(std::int32_t step);
};

} // namespace pandal
