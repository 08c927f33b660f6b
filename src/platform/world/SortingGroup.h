#pragma once
// Makes its object and everything below it draw as one unit: inside, the
// renderers sort among themselves; outside, the whole group sorts by the
// group's sortingOrder (see DrawOrder.h).
#include <cstdint>

#include "platform/Component.h"
#include "platform/Reflect.h"

namespace pandal {

class SortingGroup : public Component {
    PANDAL_TYPE(SortingGroup)

    std::int32_t sortingOrder = 0;

    void SetSortingOrder(std::int32_t order) { sortingOrder = order; }
};

} // namespace pandal
