// Built with AVX2 enabled and chosen only on processors that have it; it
// includes nothing else, so no shared inline code is built for AVX2.
#include "textcore/breakmasks.h"

#include <immintrin.h>

namespace corvane {

namespace {

// A builtin, not a library function: nothing inline is shared with the rest.
inline int bitsSet(uint64_t bits)
{
#if defined(_MSC_VER) && !defined(__clang__)
    return int(__popcnt64(bits));
#else
    return __builtin_popcountll(bits);
#endif
}

} // namespace

// Reads 64 bytes a block from p, which may be unaligned, and fills out[0] to out[blocks - 1]. Bit
// i of a mask stands for byte i of its block, so the 32 bytes at p + 32 give bits 32 to 63.
void breakMasksAvx2(const unsigned char *p, int64_t blocks, BreakMasks *out)
{
    const __m256i lf = _mm256_set1_epi8(0x0A);
    const __m256i cr = _mm256_set1_epi8(0x0D);
    const __m256i e2 = _mm256_set1_epi8(char(0xE2));
    for (int64_t b = 0; b < blocks; ++b, p += 64) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + 32));
        const auto maskOf = [&](__m256i of) {
            // The movemask result is a signed int; without the step through uint32_t, a match at
            // byte 31 would sign-extend and set all the upper 32 bits.
            return uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, of))))
                | uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, of)))) << 32;
        };
        BreakMasks &m = out[b];
        m.lf = maskOf(lf);
        m.cr = maskOf(cr);
        m.high = uint64_t(uint32_t(_mm256_movemask_epi8(low))) | uint64_t(uint32_t(_mm256_movemask_epi8(high))) << 32;
        m.e2 = m.lead2 = m.continuation = 0;
        m.units = 64;
        // With no byte of 80 or above, the zero masks and 64 units already hold, so ASCII blocks
        // skip the rest.
        if (m.high == 0)
            continue;
        m.e2 = maskOf(e2);
        const auto lead2Of = [](__m256i v) {
            // Bytes compare as signed: C2..DF are -62..-33, which is what lies between -63 and
            // -32. C0 and C1 stay out, as no valid UTF-8 has them.
            return uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_and_si256(
                _mm256_cmpgt_epi8(v, _mm256_set1_epi8(-63)), _mm256_cmpgt_epi8(_mm256_set1_epi8(-32), v)))));
        };
        m.lead2 = lead2Of(low) | lead2Of(high) << 32;
        // Continuation bytes (80..BF) take no unit, leads of four bytes
        // (F0..F4) two.
        const auto continuationOf = [](__m256i v) {
            return uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpgt_epi8(_mm256_set1_epi8(-64), v))));
        };
        const auto fourByteLeadOf = [](__m256i v) {
            // Above -17 lie F0..FF (-16..-1) but also ASCII (0..127); the sign bits of v take
            // ASCII out again.
            return uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpgt_epi8(v, _mm256_set1_epi8(-17)))))
                & uint64_t(uint32_t(_mm256_movemask_epi8(v)));
        };
        m.continuation = continuationOf(low) | continuationOf(high) << 32;
        const uint64_t fourByteLead = fourByteLeadOf(low) | fourByteLeadOf(high) << 32;
        // Sixty ASCII bytes and one four-byte character give 64 - 3 + 1 = 62 units.
        m.units = 64 - bitsSet(m.continuation) + bitsSet(fourByteLead);
    }
}

void recordMasksAvx2(const unsigned char *p, int64_t blocks, RecordMasks *out)
{
    const __m256i lf = _mm256_set1_epi8(0x0A);
    const __m256i quote = _mm256_set1_epi8(0x22);
    for (int64_t b = 0; b < blocks; ++b, p += 64) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + 32));
        const auto maskOf = [&](__m256i of) {
            return uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, of))))
                | uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, of)))) << 32;
        };
        out[b] = RecordMasks{maskOf(lf), maskOf(quote)};
    }
}

} // namespace corvane
