/*
 * Registers RectMask as a Component with no fields of its own.
 */
#include "platform/ui/RectMask.h"

namespace pandal {

PANDAL_REGISTER(RectMask, Component) {}

} // namespace pandal
