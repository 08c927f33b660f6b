#pragma once
// Numbers printed the way the reference runtime's JavaScript prints them.
#include <string>

namespace ink {

// Shortest text that reads back as the same double, in JavaScript's layout
// ("3", "0.30000000000000004", "1e+21", "Infinity").
std::string NumberToText(double value);

} // namespace ink
