#pragma once
// What one bot run ends with, printed as one JSON line.
#include <cstdint>
#include <string>

#include "bot/AutoplayStrategy.h"

namespace pandal {

struct AutoplayReport {
    AutoplayStrategy strategy = AutoplayStrategy::Careful;
    std::uint64_t seed = 0;
    float score = 0.0f;
    std::int32_t rewards = 0;
    std::int32_t punishments = 0;
    std::int32_t daysReached = 0;
    std::int64_t steps = 0;  // the player actions taken: taps, joystick moves, waits
    std::int64_t frames = 0; // engine frames simulated
    double wallSeconds = 0.0;
    bool reachedResult = false;

    // withWall false leaves out the one figure that differs between two runs of a seed.
    std::string ToJson(bool withWall = true) const;
};

} // namespace pandal
