/*
 * Makes the shared number reachable by reflection under the field name "Value".
 */
#include "core/FloatVarriable.h"

namespace pandal {

PANDAL_REGISTER(FloatVarriable, Asset) { type.Field("Value", &FloatVarriable::Value); }

} // namespace pandal
