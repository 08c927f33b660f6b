#pragma once
// The general number format of the game's texts: at most seven significant
// digits, trailing zeros dropped, no point for whole values, no grouping, and
// exponent form when more than seven digits stand before the point
// (380 -> "380", 1/3 -> "0.3333333", 123456789 -> "1.234568E+08").
#include <string>

namespace pandal {

std::string FormatNumber(float value);

} // namespace pandal
