#pragma once
// A shared text, the companion of FloatVarriable for authored data.
#include <string>

#include "platform/Asset.h"
#include "platform/Reflect.h"

namespace pandal {

class StringVarriable final : public Asset {
    PANDAL_TYPE(StringVarriable)
    std::string Value;
};

} // namespace pandal
