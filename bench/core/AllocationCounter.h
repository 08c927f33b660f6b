#pragma once
// Counts heap allocations made by this program, for "allocates nothing" checks.
#include <cstddef>

namespace pandal::bench {
std::size_t AllocationCount();
} // namespace pandal::bench
