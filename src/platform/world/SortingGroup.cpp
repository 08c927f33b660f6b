/*
 * Registers the sorting group's order as a bounded field and an operation.
 */
#include "platform/world/SortingGroup.h"

namespace pandal {

PANDAL_REGISTER(SortingGroup, Component)
{
    type.Field("sortingOrder", &SortingGroup::sortingOrder).Range(-32768, 32767).Operation("SetSortingOrder", &SortingGroup::SetSortingOrder);
}

} // namespace pandal
