/*
 * Registers the column layout group under LayoutGroup, with no fields of its own.
 */
#include "platform/ui/VerticalLayoutGroup.h"

namespace pandal {

PANDAL_REGISTER(VerticalLayoutGroup, LayoutGroup) {}

} // namespace pandal
