/*
 * Registers the row layout, with no authored fields of its own.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

namespace pandal {

PANDAL_REGISTER(HorizontalLayoutGroup, LayoutGroup) {}

} // namespace pandal
