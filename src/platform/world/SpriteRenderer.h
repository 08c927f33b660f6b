#pragma once
// Draws a sprite at its object's position, tinted by color. Drawing order:
// see DrawOrder.h (sorting groups, then sortingOrder, then hierarchy order;
// what comes later is drawn on top).
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflect.h"
#include "platform/world/Sprite.h"

namespace pandal {

class SpriteRenderer : public Component {
    PANDAL_TYPE(SpriteRenderer)

    Ref<Sprite> sprite;
    Color color;
    std::int32_t sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;

    void SetSortingOrder(std::int32_t order) { sortingOrder = order; }
    void SetColor(Color value) { color = value; }
};

} // namespace pandal
