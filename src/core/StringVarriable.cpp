/*
 * Makes the shared text reachable by reflection under the field name "Value".
 */
#include "core/StringVarriable.h"

namespace pandal {

PANDAL_REGISTER(StringVarriable, Asset) { type.Field("Value", &StringVarriable::Value); }

} // namespace pandal
