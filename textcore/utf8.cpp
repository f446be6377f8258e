#include "textcore/utf8.h"

#include "textcore/ansicodepage.h"

#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define CORVANE_SSE2 1
#endif

namespace corvane {

namespace {

constexpr uint64_t kHighBits = 0x8080808080808080ULL;
constexpr uint64_t kOnes = 0x0101010101010101ULL;

// ASCII runs are passed a machine word or more at a time.
inline bool asciiWord(const unsigned char *p)
{
    uint64_t word;
    std::memcpy(&word, p, 8);
    return (word & kHighBits) == 0;
}

inline bool ascii32(const unsigned char *p)
{
    uint64_t words[4];
    std::memcpy(words, p, 32);
    return ((words[0] | words[1] | words[2] | words[3]) & kHighBits) == 0;
}

// Eight bytes of valid UTF-8 that are not all ASCII, in the top bit of each
// byte: the continuation bytes (10xxxxxx) and the leads of four bytes
// (1111xxxx).
inline uint64_t continuationBits(uint64_t word)
{
    const uint64_t high = word & kHighBits;
    return high & ~((word << 1) & kHighBits);
}
inline uint64_t fourByteLeadBits(uint64_t word)
{
    return word & kHighBits & (word << 1) & (word << 2) & (word << 3);
}
// How many bytes of a word have their top bit set in `bits`: the bytes are
// summed with one multiplication.
inline int64_t bytesMarked(uint64_t bits) { return int64_t((((bits >> 7) & kOnes) * kOnes) >> 56); }

// What a byte that starts no valid sequence decodes to.
enum class InvalidByte {
    Stop,                 // nothing: decoding gives up
    ReplacementCharacter, // U+FFFD
    Windows1252,          // the byte's character in Windows-1252
};

// Decodes into `o`; returns the end of what was written, or nullptr when an
// invalid byte stops it.
char16_t *decodeUtf8Into(const unsigned char *p, const unsigned char *end, char16_t *o, InvalidByte invalid,
                         bool *sawInvalid)
{
    while (p < end) {
        // ASCII runs sixteen bytes at a time.
#ifdef CORVANE_SSE2
        while (end - p >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            if (_mm_movemask_epi8(bytes) != 0)
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i *>(o), _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(o + 8), _mm_unpackhi_epi8(bytes, _mm_setzero_si128()));
            p += 16;
            o += 16;
        }
#endif
        while (end - p >= 8 && asciiWord(p)) {
            for (int k = 0; k < 8; ++k)
                o[k] = p[k];
            p += 8;
            o += 8;
        }
        if (p >= end)
            break;
        if (*p < 0x80) {
            *o++ = *p++;
            continue;
        }
        const int n = utf8SequenceLength(p, end - p);
        if (n == 0) {
            if (invalid == InvalidByte::Stop)
                return nullptr;
            if (sawInvalid)
                *sawInvalid = true;
            *o++ = invalid == InvalidByte::Windows1252 ? windows1252Unit(*p) : char16_t(0xFFFD);
            ++p;
        } else {
            o += decodeUtf8Sequence(p, n, o);
            p += n;
        }
    }
    return o;
}

} // namespace

// ---- Validity ----

void Utf8Validator::feed(const char *data, int64_t size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    const auto *end = p + size;
    if (!valid_)
        return;
    // Complete a sequence that the previous chunk left open.
    while (pendingLength_ > 0 && p < end) {
        pending_[pendingLength_++] = *p++;
        const int needed = utf8LengthByLead(pending_[0]);
        if (pendingLength_ < needed) {
            if (!isUtf8Continuation(pending_[pendingLength_ - 1])) {
                valid_ = false;
                return;
            }
            continue;
        }
        if (utf8SequenceLength(pending_, needed) != needed) {
            valid_ = false;
            return;
        }
        pendingLength_ = 0;
    }
    while (p < end) {
        // ASCII runs 64 bytes at a time, then eight.
        while (end - p >= 64) {
            uint64_t words[8];
            std::memcpy(words, p, 64);
            if ((words[0] | words[1] | words[2] | words[3] | words[4] | words[5] | words[6] | words[7]) & kHighBits)
                break;
            p += 64;
        }
        while (end - p >= 8 && asciiWord(p))
            p += 8;
        if (p >= end)
            break;
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const int needed = utf8LengthByLead(*p);
        if (needed == 0) {
            valid_ = false;
            return;
        }
        if (end - p < needed) {
            // The chunk ends inside the sequence: keep what there is so far,
            // provided it can still become valid.
            for (const auto *q = p + 1; q < end; ++q)
                if (!isUtf8Continuation(*q)) {
                    valid_ = false;
                    return;
                }
            pendingLength_ = int(end - p);
            std::memcpy(pending_, p, size_t(pendingLength_));
            return;
        }
        if (utf8SequenceLength(p, needed) != needed) {
            valid_ = false;
            return;
        }
        p += needed;
    }
}

bool isValidUtf8(const char *data, int64_t size)
{
    Utf8Validator validator;
    validator.feed(data, size);
    return validator.finish();
}

// ---- Decoding ----

namespace {
QString decodeUtf8(const char *data, int64_t size, InvalidByte invalid, bool *sawInvalid)
{
    if (sawInvalid)
        *sawInvalid = false;
    QString text;
    text.resize(size); // never more units than bytes
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    const char16_t *o = decodeUtf8Into(p, p + size, out, invalid, sawInvalid);
    if (!o)
        return QString();
    text.truncate(o - out);
    return text;
}
} // namespace

QString decodeUtf8Lenient(const char *data, int64_t size, bool *sawInvalid)
{
    return decodeUtf8(data, size, InvalidByte::ReplacementCharacter, sawInvalid);
}

QString decodeUtf8KeepingBytes(const char *data, int64_t size)
{
    return decodeUtf8(data, size, InvalidByte::Windows1252, nullptr);
}

QString decodeValidUtf8(const char *data, int64_t size)
{
    return decodeUtf8(data, size, InvalidByte::Stop, nullptr);
}

// ---- Units and byte offsets ----

UnitSpot walkUtf8Units(const unsigned char *bytes, int64_t size, UnitSpot from, int64_t maxUnits)
{
    int64_t at = from.bytes;
    int64_t units = 0;
    while (units < maxUnits && at < size) {
        // ASCII runs 32 bytes at a time: one unit per byte.
        if (maxUnits - units >= 32 && size - at >= 32 && ascii32(bytes + at)) {
            at += 32;
            units += 32;
            continue;
        }
        if (bytes[at] < 0x80) {
            ++at;
            ++units;
            continue;
        }
        const int n = utf8SequenceLength(bytes + at, size - at);
        const int unitsOfChar = n == 4 ? 2 : 1;
        if (units + unitsOfChar > maxUnits)
            break; // inside a surrogate pair: stop at the pair's start
        at += n == 0 ? 1 : n;
        units += unitsOfChar;
    }
    return {at, from.units + units};
}

int64_t utf16UnitsOfUtf8(const char *bytes, int64_t size)
{
    return walkUtf8Units(reinterpret_cast<const unsigned char *>(bytes), size, {}, INT64_MAX).units;
}

int64_t utf8OffsetOfUtf16Units(const char *bytes, int64_t size, int64_t units)
{
    return walkUtf8Units(reinterpret_cast<const unsigned char *>(bytes), size, {}, units).bytes;
}

int64_t countValidUtf8Units(const unsigned char *bytes, int64_t size)
{
    int64_t units = 0;
    int64_t at = 0;
    for (; size - at >= 8; at += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + at, 8);
        if ((word & kHighBits) == 0) {
            units += 8;
            continue;
        }
        units += 8 - bytesMarked(continuationBits(word)) + bytesMarked(fourByteLeadBits(word));
    }
    for (; at < size; ++at)
        units += validUtf8UnitsBegunBy(bytes[at]);
    return units;
}

CharacterWalk afterValidUtf8Characters(const unsigned char *bytes, int64_t size, int64_t from, int64_t count)
{
    int64_t at = from;
    int64_t characters = 0;
    bool fourBytes = false;
    bool ascii = true;
    while (at < size) {
        // Runs of ASCII 32 bytes at a time, then whole words, while they hold
        // fewer characters than are left.
        if (size - at >= 32 && characters + 32 < count && ascii32(bytes + at)) {
            characters += 32;
            at += 32;
            continue;
        }
        if (size - at >= 8 && characters + 8 < count) {
            uint64_t word;
            std::memcpy(&word, bytes + at, 8);
            if ((word & kHighBits) != 0) {
                characters += 8 - bytesMarked(continuationBits(word));
                fourBytes = fourBytes || fourByteLeadBits(word) != 0;
                ascii = false;
            } else {
                characters += 8;
            }
            at += 8;
            continue;
        }
        const unsigned char c = bytes[at];
        if (!isUtf8Continuation(c)) {
            if (characters == count)
                break;
            ++characters;
            fourBytes = fourBytes || c >= 0xF0;
        }
        ascii = ascii && c < 0x80;
        ++at;
    }
    return {at, fourBytes, ascii};
}

} // namespace corvane
