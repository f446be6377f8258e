#include "text/linebreakscanner.h"

#include <QtEndian>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define CORVANE_SSE2 1
#endif

namespace corvane {

namespace {

// The first byte in [p, end) that can begin a break in UTF-8 text: CR, LF, or
// the lead byte of U+2028 (E2 80 A8). Returns end when there is none.
const unsigned char *findBreakCandidate(const unsigned char *p, const unsigned char *end)
{
#ifdef CORVANE_SSE2
    const __m128i lf = _mm_set1_epi8(0x0A);
    const __m128i cr = _mm_set1_epi8(0x0D);
    const __m128i e2 = _mm_set1_epi8(char(0xE2));
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)),
                                         _mm_cmpeq_epi8(v, e2));
        const int mask = _mm_movemask_epi8(hit);
        if (mask != 0) {
#if defined(_MSC_VER)
            unsigned long bit;
            _BitScanForward(&bit, unsigned(mask));
            return p + bit;
#else
            return p + __builtin_ctz(unsigned(mask));
#endif
        }
        p += 16;
    }
#endif
    for (; p < end; ++p)
        if (*p == 0x0A || *p == 0x0D || *p == 0xE2)
            return p;
    return end;
}

// The longest break: U+2028 (three bytes or one unit), CR, LF.
constexpr int64_t kLongestUtf8Break = 5;
constexpr int64_t kLongestUtf16Break = 6;

} // namespace

LineBreakScanner::LineBreakScanner(SaveEncoding encoding, int64_t textStart, LineStartIndex &index)
    : encoding_(encoding), index_(index), position_(textStart)
{
}

void LineBreakScanner::startLine(int64_t offset)
{
    index_.append(offset);
}

int64_t LineBreakScanner::scan(const char *data, int64_t available, bool atEnd)
{
    if (!firstLineStarted_ && position_ < available) {
        firstLineStarted_ = true;
        startLine(position_);
    }
    if (encoding_ == SaveEncoding::Utf16LE || encoding_ == SaveEncoding::Utf16BE)
        return scanUtf16(data, available, atEnd);
    return scanUtf8(data, available, atEnd);
}

int64_t LineBreakScanner::scanUtf8(const char *data, int64_t available, bool atEnd)
{
    const auto *base = reinterpret_cast<const unsigned char *>(data);
    const unsigned char *end = base + available;
    const unsigned char *p = base + position_;
    while (p < end) {
        p = findBreakCandidate(p, end);
        if (p == end)
            break;
        if (!atEnd && end - p < kLongestUtf8Break)
            break; // the break may go on in bytes not read yet
        const unsigned char *q = p;
        if (q[0] == 0xE2) {
            if (end - q < 3 || q[1] != 0x80 || q[2] != 0xA8) {
                ++p;
                continue;
            }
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
        p = q;
        startLine(p - base);
    }
    position_ = p - base;
    return position_;
}

int64_t LineBreakScanner::scanUtf16(const char *data, int64_t available, bool atEnd)
{
    const bool little = encoding_ == SaveEncoding::Utf16LE;
    auto unitAt = [&](int64_t at) -> char16_t {
        return little ? qFromLittleEndian<char16_t>(data + at) : qFromBigEndian<char16_t>(data + at);
    };
    int64_t p = position_;
    while (available - p >= 2) {
        const char16_t u = unitAt(p);
        if (u != 0x0A && u != 0x0D && u != kLineSeparator) {
            p += 2;
            continue;
        }
        if (!atEnd && available - p < kLongestUtf16Break)
            break;
        int64_t q = p;
        if (unitAt(q) == kLineSeparator) {
            seen_.lineSeparator = true;
            q += 2;
        }
        if (available - q >= 2 && unitAt(q) == 0x0D) {
            seen_.cr = true;
            q += 2;
        }
        if (available - q >= 2 && unitAt(q) == 0x0A) {
            seen_.lf = true;
            q += 2;
        }
        p = q;
        startLine(p);
    }
    position_ = p;
    return position_;
}

} // namespace corvane
