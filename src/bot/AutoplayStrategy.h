#pragma once
// How the bot plays: careful (as a player who knows the festival), random
// (taps among whatever is tappable) or idle (only what the game cannot go on
// without).
#include <string_view>

namespace pandal {

enum class AutoplayStrategy { Careful, Random, Idle };

bool ParseAutoplayStrategy(std::string_view text, AutoplayStrategy& out);
const char* AutoplayStrategyName(AutoplayStrategy strategy);

} // namespace pandal
