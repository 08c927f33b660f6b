#pragma once
// Seedable random numbers. Our own generator and range mapping, so a seed gives
// the same numbers on every target and standard library.
#include <cstdint>

namespace pandal {

class Random {
public:
    static void Seed(std::uint64_t seed);
    // Uniform whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    static std::uint32_t NextBits();
    // Where the stream stands, for saved games.
    static void GetState(std::uint64_t& state, std::uint64_t& increment);
    static void SetState(std::uint64_t state, std::uint64_t increment);
};

} // namespace pandal
