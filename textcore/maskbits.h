#pragma once
// The positions of the set bits of a mask (the line break scan's masks): the
// lowest and the highest. The mask must not be 0.
#include <cstdint>

#if defined(_MSC_VER)
#include <intrin.h>
#endif

namespace corvane {

inline int lowestBitOf(uint64_t mask)
{
#if defined(_MSC_VER)
    unsigned long bit;
    _BitScanForward64(&bit, mask);
    return int(bit);
#else
    return __builtin_ctzll(mask);
#endif
}

inline int highestBitOf(uint64_t mask)
{
#if defined(_MSC_VER)
    unsigned long bit;
    _BitScanReverse64(&bit, mask);
    return int(bit);
#else
    return 63 - __builtin_clzll(mask);
#endif
}

} // namespace corvane
