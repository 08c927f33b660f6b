/*
 * Keeps one generator for the whole process, which Seed and SetState reposition and NextBits and
 * Range draw from. The numbers depend on the order of draws across all callers, and one Range call
 * may take several. Restoring a stream needs both the state and the increment.
 */
#include "platform/Random.h"

namespace pandal {

namespace {
// PCG32 (O'Neill): small state, good statistics, trivially portable.
struct Pcg32 {
    std::uint64_t state = 0x853c49e6748fea9bULL;
    std::uint64_t increment = 0xda3e39cb94b95bdbULL;

    std::uint32_t Next()
    {
        std::uint64_t old = state;
        state = old * 6364136223846793005ULL + increment;
        auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rotation = static_cast<std::uint32_t>(old >> 59u);
        // The mask keeps the left shift at 0 when rotation is 0; a shift by 32 would be undefined.
        return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
    }
};
Pcg32& Generator()
{
    static Pcg32 generator;
    return generator;
}
} // namespace

void Random::Seed(std::uint64_t seed)
{
    Pcg32& g = Generator();
    g.state = 0;
    g.increment = (seed << 1u) | 1u;
    g.Next();
    g.state += seed;
    g.Next();
}

std::uint32_t Random::NextBits() { return Generator().Next(); }

void Random::GetState(std::uint64_t& state, std::uint64_t& increment)
{
    state = Generator().state;
    increment = Generator().increment;
}

void Random::SetState(std::uint64_t state, std::uint64_t increment)
{
    Generator().state = state;
    Generator().increment = increment | 1u; // the stream's increment is always odd
}

int Random::Range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // Widened first, since the span can exceed an int: the full int range gives 4294967295.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-and-reject: unbiased without division in the common case.
    std::uint64_t m = static_cast<std::uint64_t>(NextBits()) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span. For a span of 6 it is 4, so draws whose low half is 0 to 3 are
        // taken again.
        auto threshold = static_cast<std::uint32_t>((0x100000000ULL - span) % span);
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextBits()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    // The high half lies between 0 and span - 1.
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(m >> 32u));
}

} // namespace pandal
