/*
 * Converts between the lower-case strategy words and the enumeration; both functions use the same
 * three spellings, so a strategy's name parses back to the same value.
 */
#include "bot/AutoplayStrategy.h"

namespace pandal {

bool ParseAutoplayStrategy(std::string_view text, AutoplayStrategy& out)
{
    // The match is exact and case-sensitive; an unknown word leaves out untouched, so a preset
    // default survives.
    if (text == "careful")
        out = AutoplayStrategy::Careful;
    else if (text == "random")
        out = AutoplayStrategy::Random;
    else if (text == "idle")
        out = AutoplayStrategy::Idle;
    else
        return false;
    return true;
}

const char* AutoplayStrategyName(AutoplayStrategy strategy)
{
    switch (strategy) {
    case AutoplayStrategy::Careful: return "careful";
    case AutoplayStrategy::Random: return "random";
    case AutoplayStrategy::Idle: return "idle";
    }
    return "?";
}

} // namespace pandal
