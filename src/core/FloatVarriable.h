#pragma once
// A shared number that several components read and write. A change is not
// announced; holders see it when they next read.
#include "platform/Asset.h"
#include "platform/Reflect.h"

namespace pandal {

class FloatVarriable final : public Asset {
    PANDAL_TYPE(FloatVarriable)
    float Value = 0.0f;
};

} // namespace pandal
