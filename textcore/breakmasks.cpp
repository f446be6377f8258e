/*
 * Turns 64-byte blocks into bit masks, one set for line breaks and UTF-16 unit counts, the other
 * for line feeds and quotes. The portable versions use SSE2 where the build has it and a byte loop
 * elsewhere. Callers get a function pointer chosen by a processor test, and must pass whole
 * blocks, since all 64 bytes of each are read.
 */
#include "textcore/breakmasks.h"

#include "textcore/utf8.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define CORVANE_SSE2 1
#endif
#if defined(_MSC_VER) && defined(CORVANE_AVX2_MASKS)
#include <immintrin.h>
#include <intrin.h>
#endif

namespace corvane {

void breakMasksPortable(const unsigned char *p, int64_t blocks, BreakMasks *out)
{
    for (int64_t b = 0; b < blocks; ++b, p += 64) {
        BreakMasks &m = out[b];
#ifdef CORVANE_SSE2
        const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16));
        const __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 32));
        const __m128i v3 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 48));
        // Each comparison yields 16 bits, widened to 64 before shifting so that none are lost.
        // Byte 35 of the block is byte 3 of v2, so its bit 3 moves up by 32 to bit 35.
        auto maskOf = [&](__m128i of) {
            return uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v0, of))))
                | uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v1, of)))) << 16
                | uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v2, of)))) << 32
                | uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v3, of)))) << 48;
        };
        // movemask takes the top bit of each byte, which is already the test for 80 and above, so
        // no comparison is needed.
        auto highOf = [](__m128i v) { return uint64_t(uint32_t(_mm_movemask_epi8(v))); };
        m.lf = maskOf(_mm_set1_epi8(0x0A));
        m.cr = maskOf(_mm_set1_epi8(0x0D));
        m.high = highOf(v0) | highOf(v1) << 16 | highOf(v2) << 32 | highOf(v3) << 48;
        // Set before the early exit, so an all-ASCII block leaves no old values in the caller's
        // array; its 64 bytes begin 64 units.
        m.e2 = m.lead2 = m.continuation = 0;
        m.units = 64;
        if (m.high == 0)
            continue;
        // Only a block that is not all ASCII can hold U+2028.
        m.e2 = maskOf(_mm_set1_epi8(char(0xE2)));
        auto maskWhere = [&](auto test) {
            return highOf(test(v0)) | highOf(test(v1)) << 16 | highOf(test(v2)) << 32 | highOf(test(v3)) << 48;
        };
        m.lead2 = maskWhere([](__m128i v) {
            // SSE2 compares bytes as signed: C2..DF are -62..-33, hence the exclusive limits -63
            // and -32.
            return _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(-63)), _mm_cmplt_epi8(v, _mm_set1_epi8(-32)));
        });
        m.continuation = maskWhere([](__m128i v) { return _mm_cmplt_epi8(v, _mm_set1_epi8(-64)); });
        // Continuation bytes (80..BF) take no unit, leads of four bytes
        // (F0..F4) two: counted per byte, then summed.
        const __m128i one = _mm_set1_epi8(1);
        auto extra = [&](__m128i v) {
            const __m128i continuation = _mm_cmplt_epi8(v, _mm_set1_epi8(-64));
            // F0 is -16 as a signed byte. The range up to -1 also takes in F5..FF, which valid
            // UTF-8 never contains.
            const __m128i fourByteLead = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(-17)), _mm_cmplt_epi8(v, _mm_setzero_si128()));
            return _mm_sub_epi8(_mm_and_si128(fourByteLead, one), _mm_and_si128(continuation, one));
        };
        // Each byte of the sum lies between -4 and 4: biased by 4 to sum them.
        const __m128i sum = _mm_add_epi8(_mm_add_epi8(extra(v0), extra(v1)), _mm_add_epi8(extra(v2), extra(v3)));
        // The sum of absolute differences from zero adds unsigned bytes, so the bias turns -4..4
        // into 0..8 first. It leaves one total for each half of the register.
        const __m128i total = _mm_sad_epu8(_mm_add_epi8(sum, _mm_set1_epi8(4)), _mm_setzero_si128());
        // Both halves are added and the bias of 16 bytes removed. With one U+2028 and 61 ASCII
        // bytes, the two continuation bytes make the biased total 62, so units is 64 + 62 - 64 =
        // 62.
        m.units = 64 + int64_t(_mm_cvtsi128_si32(total)) + int64_t(_mm_extract_epi16(total, 4)) - 4 * 16;
#else
        // The loop only ORs bits in and adds units, so every field must start at zero.
        m = BreakMasks{0, 0, 0, 0, 0, 0, 0};
        for (int i = 0; i < 64; ++i) {
            m.lf |= uint64_t(p[i] == 0x0A) << i;
            m.cr |= uint64_t(p[i] == 0x0D) << i;
            m.e2 |= uint64_t(p[i] == 0xE2) << i;
            m.high |= uint64_t(p[i] >= 0x80) << i;
            m.lead2 |= uint64_t(utf8LengthByLead(p[i]) == 2) << i;
            m.continuation |= uint64_t(isUtf8Continuation(p[i])) << i;
            m.units += validUtf8UnitsBegunBy(p[i]);
        }
#endif
    }
}

void recordMasksPortable(const unsigned char *p, int64_t blocks, RecordMasks *out)
{
    for (int64_t b = 0; b < blocks; ++b, p += 64) {
        RecordMasks &m = out[b];
#ifdef CORVANE_SSE2
        m.lf = m.quote = 0;
        for (int i = 0; i < 4; ++i) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * i));
            m.lf |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(0x0A))))) << (16 * i);
            m.quote |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(0x22))))) << (16 * i);
        }
#else
        m = RecordMasks{0, 0};
        for (int i = 0; i < 64; ++i) {
            m.lf |= uint64_t(p[i] == 0x0A) << i;
            m.quote |= uint64_t(p[i] == 0x22) << i;
        }
#endif
    }
}

namespace {

bool processorHasAvx2()
{
#if defined(CORVANE_AVX2_MASKS) && (defined(__GNUC__) || defined(__clang__))
    return __builtin_cpu_supports("avx2");
#elif defined(CORVANE_AVX2_MASKS) && defined(_MSC_VER)
    int info[4];
    __cpuid(info, 1);
    // The order matters: _xgetbv may run only when bit 27 says the system has enabled it. The
    // value 6 then checks that both XMM and YMM registers are saved on a task switch.
    const bool osSavesYmm = (info[2] & (1 << 27)) && (_xgetbv(0) & 6) == 6;
    __cpuidex(info, 7, 0);
    return osSavesYmm && (info[1] & (1 << 5));
#else
    return false;
#endif
}

} // namespace

BreakMasksFunction breakMasksFunction()
{
    // The processor is tested on the first call only; later calls return the stored pointer.
    static const BreakMasksFunction chosen = processorHasAvx2() ? breakMasksAvx2 : breakMasksPortable;
    return chosen;
}

RecordMasksFunction recordMasksFunction()
{
    static const RecordMasksFunction chosen = processorHasAvx2() ? recordMasksAvx2 : recordMasksPortable;
    return chosen;
}

#ifndef CORVANE_AVX2_MASKS
// Without the AVX2 build these keep the names defined for the choosers above, and a direct call
// still gives the same masks.
void breakMasksAvx2(const unsigned char *p, int64_t blocks, BreakMasks *out) { breakMasksPortable(p, blocks, out); }
void recordMasksAvx2(const unsigned char *p, int64_t blocks, RecordMasks *out) { recordMasksPortable(p, blocks, out); }
#endif

} // namespace corvane
