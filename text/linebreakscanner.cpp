#include "text/linebreakscanner.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define CORVANE_SSE2 1
#endif
#if defined(_MSC_VER)
#include <intrin.h>
#endif

namespace corvane {

namespace {

// For 64 bytes from p: bit i of each mask is set when byte p[i] is LF, CR, or
// the lead byte of U+2028 (E2 80 A8).
struct BreakMasks {
    uint64_t lf;
    uint64_t cr;
    uint64_t e2;
};

inline BreakMasks masksOf(const unsigned char *p)
{
    BreakMasks m{0, 0, 0};
#ifdef CORVANE_SSE2
    const __m128i lf = _mm_set1_epi8(0x0A);
    const __m128i cr = _mm_set1_epi8(0x0D);
    const __m128i e2 = _mm_set1_epi8(char(0xE2));
    for (int quarter = 0; quarter < 4; ++quarter) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * quarter));
        const int shift = 16 * quarter;
        m.lf |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))) << shift;
        m.cr |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)))) << shift;
        m.e2 |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, e2)))) << shift;
    }
#else
    for (int i = 0; i < 64; ++i) {
        m.lf |= uint64_t(p[i] == 0x0A) << i;
        m.cr |= uint64_t(p[i] == 0x0D) << i;
        m.e2 |= uint64_t(p[i] == 0xE2) << i;
    }
#endif
    return m;
}

inline int lowestBit(uint64_t mask)
{
#if defined(_MSC_VER)
    unsigned long bit;
    _BitScanForward64(&bit, mask);
    return int(bit);
#else
    return __builtin_ctzll(mask);
#endif
}

// The longest break: U+2028 (three bytes or one unit), CR, LF.
constexpr int64_t kLongestUtf8Break = 5;
constexpr int64_t kLongestUtf16Break = 6;

} // namespace

int64_t LineBreakScanner::scan(const char *window, int64_t offset, int64_t size, bool atEnd)
{
    if (!firstLineStarted_ && size > 0) {
        firstLineStarted_ = true;
        index_.append(offset);
    }
    if (encoding_ == SaveEncoding::Utf16LE || encoding_ == SaveEncoding::Utf16BE)
        return scanUtf16(window, offset, size, atEnd);
    return scanUtf8(window, offset, size, atEnd);
}

int64_t LineBreakScanner::scanUtf8(const char *window, int64_t offset, int64_t size, bool atEnd)
{
    const auto *base = reinterpret_cast<const unsigned char *>(window);
    const unsigned char *end = base + size;
    const unsigned char *resume = base; // bytes before it are done

    auto lineStartsAt = [&](const unsigned char *at) { index_.append(offset + (at - base)); };
    // Handles a byte that may begin a break; false when the scan must stop
    // there because its break may go on past the window.
    auto handle = [&](const unsigned char *c) {
        if (!atEnd && end - c < kLongestUtf8Break)
            return false;
        const unsigned char *q = c;
        if (*q == 0xE2) {
            if (end - q < 3 || q[1] != 0x80 || q[2] != 0xA8)
                return true; // some other character
            seen_.lineSeparator = true;
            q += 3;
        }
        if (q < end && *q == 0x0D) {
            seen_.cr = true;
            ++q;
        }
        if (q < end && *q == 0x0A) {
            seen_.lf = true;
            ++q;
        }
        lineStartsAt(q);
        resume = q;
        return true;
    };

    // Blocks of 64 bytes with room behind them for any break that starts in
    // them. Without U+2028 a line starts after every LF and after every CR
    // that no LF follows; that is found for the whole block at once.
    constexpr int64_t kBlock = 64;
    const unsigned char *p = base;
    while (end - p >= kBlock + kLongestUtf8Break) {
        const BreakMasks m = masksOf(p);
        const uint64_t done = resume > p ? (uint64_t(1) << (resume - p)) - 1 : 0; // a break from the last block
        const uint64_t lf = m.lf & ~done;
        const uint64_t cr = m.cr & ~done;
        if ((m.e2 & ~done) == 0) {
            const uint64_t lfAfter = (m.lf >> 1) | (uint64_t(p[kBlock] == 0x0A) << 63);
            uint64_t starts = lf | (cr & ~lfAfter);
            seen_.lf |= lf != 0;
            seen_.cr |= cr != 0;
            while (starts != 0) {
                lineStartsAt(p + lowestBit(starts) + 1);
                starts &= starts - 1;
            }
            resume = std::max(resume, p + kBlock);
        } else {
            uint64_t candidates = lf | cr | (m.e2 & ~done);
            while (candidates != 0) {
                const unsigned char *c = p + lowestBit(candidates);
                candidates &= candidates - 1;
                if (c >= resume)
                    handle(c);
            }
            resume = std::max(resume, p + kBlock);
        }
        p += kBlock;
    }
    for (p = resume; p < end; p = std::max(p + 1, resume)) {
        if (*p != 0x0A && *p != 0x0D && *p != 0xE2)
            continue;
        if (!handle(p))
            return p - base;
    }
    return std::max(p, resume) - base;
}

int64_t LineBreakScanner::scanUtf16(const char *window, int64_t offset, int64_t size, bool atEnd)
{
    const bool little = encoding_ == SaveEncoding::Utf16LE;
    auto unitAt = [&](int64_t at) -> char16_t {
        return little ? qFromLittleEndian<char16_t>(window + at) : qFromBigEndian<char16_t>(window + at);
    };
    int64_t p = 0;
    while (size - p >= 2) {
        const char16_t u = unitAt(p);
        if (u != 0x0A && u != 0x0D && u != kLineSeparator) {
            p += 2;
            continue;
        }
        if (!atEnd && size - p < kLongestUtf16Break)
            break;
        int64_t q = p;
        if (unitAt(q) == kLineSeparator) {
            seen_.lineSeparator = true;
            q += 2;
        }
        if (size - q >= 2 && unitAt(q) == 0x0D) {
            seen_.cr = true;
            q += 2;
        }
        if (size - q >= 2 && unitAt(q) == 0x0A) {
            seen_.lf = true;
            q += 2;
        }
        p = q;
        index_.append(offset + p);
    }
    return p;
}

IndexedText indexText(const ReadFunction &read, int64_t bufferSize)
{
    IndexedText result;
    std::vector<char> buffer(size_t(std::max<int64_t>(bufferSize, 16)));
    // The first bytes decide the encoding; a mark is not text.
    int64_t held = 0;
    bool atEnd = false;
    auto fill = [&] {
        while (!atEnd && held < int64_t(buffer.size())) {
            const int64_t got = read(buffer.data() + held, int64_t(buffer.size()) - held);
            if (got <= 0)
                atEnd = true;
            held += std::max<int64_t>(got, 0);
        }
    };
    fill();
    result.mark = detectEncoding(buffer.data(), held);
    result.size = held;
    LineBreakScanner scanner(result.mark.encoding, result.index);
    int64_t windowStart = result.mark.markLength; // in the buffer
    int64_t offset = windowStart;                 // of the window in the file
    for (;;) {
        const int64_t done = scanner.scan(buffer.data() + windowStart, offset, held - windowStart, atEnd);
        if (atEnd)
            break;
        // Keep what is not done (the start of a break) and read on after it.
        const int64_t rest = held - windowStart - done;
        std::memmove(buffer.data(), buffer.data() + windowStart + done, size_t(rest));
        offset += done;
        windowStart = 0;
        held = rest;
        const int64_t before = held;
        fill();
        result.size += held - before;
    }
    result.seen = scanner.seen();
    return result;
}

} // namespace corvane
