/*
 * Registers the group's order as a named field and a named operation.
 */
#include "platform/world/SortingGroup.h"

namespace pandal {

PANDAL_REGISTER(SortingGroup, Component)
{
    type.Field("sortingOrder", &SortingGroup::sortingOrder).Operation("SetSortingOrder", &SortingGroup::SetSortingOrder);
}

} // namespace pandal
