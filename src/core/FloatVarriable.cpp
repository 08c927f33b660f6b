/*
 * Registers the shared number as an asset, Value ranging within a billion either side of zero.
 */
#include "core/FloatVarriable.h"

namespace pandal {

PANDAL_REGISTER(FloatVarriable, Asset) { type.Field("Value", &FloatVarriable::Value).Range(-1e9, 1e9); }

} // namespace pandal
