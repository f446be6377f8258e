#pragma once
// Scanning bytes eight at a time: a word of eight bytes is checked for a given
// byte, or for any byte of 80 or above, in a few operations.
#include <cstdint>
#include <cstring>

namespace corvane::bytescan {

inline constexpr uint64_t kOnes = 0x0101010101010101ULL;
inline constexpr uint64_t kHighBits = 0x8080808080808080ULL;

inline uint64_t wordAt(const unsigned char *p)
{
    uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

// Non-zero when one of the eight bytes of the word is `byte`.
inline uint64_t hasByte(uint64_t word, unsigned char byte)
{
    const uint64_t x = word ^ (kOnes * byte);
    return (x - kOnes) & ~x & kHighBits;
}

} // namespace corvane::bytescan
