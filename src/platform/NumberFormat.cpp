#include "platform/NumberFormat.h"

#include <cmath>
#include <cstdio>

namespace pandal {

std::string FormatNumber(float value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0f)
        return "0"; // also for -0
    // %G with seven digits has exactly the rules above: fixed for exponents
    // from -5 to 6, exponent form otherwise, trailing zeros removed.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
    return buffer;
}

} // namespace pandal
