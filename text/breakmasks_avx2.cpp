// Built with AVX2 enabled and chosen only on processors that have it; it
// includes nothing else, so no shared inline code is built for AVX2.
#include "text/breakmasks.h"

#include <immintrin.h>

namespace corvane {

void breakMasksAvx2(const unsigned char *p, int64_t blocks, BreakMasks *out)
{
    const __m256i lf = _mm256_set1_epi8(0x0A);
    const __m256i cr = _mm256_set1_epi8(0x0D);
    const __m256i e2 = _mm256_set1_epi8(char(0xE2));
    for (int64_t b = 0; b < blocks; ++b, p += 64) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + 32));
        const auto maskOf = [&](__m256i of) {
            return uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, of))))
                | uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, of)))) << 32;
        };
        BreakMasks &m = out[b];
        m.lf = maskOf(lf);
        m.cr = maskOf(cr);
        m.high = uint64_t(uint32_t(_mm256_movemask_epi8(low))) | uint64_t(uint32_t(_mm256_movemask_epi8(high))) << 32;
        m.e2 = m.high != 0 ? maskOf(e2) : 0;
    }
}

} // namespace corvane
