#include "manualsplit/unitcheckpoints.h"

#include "textcore/textencoding.h"

#include <algorithm>
#include <cstring>

namespace corvane {

namespace {

constexpr uint64_t kHighBits = 0x8080808080808080ULL;

// True when the 32 bytes at p are all ASCII.
inline bool ascii32(const unsigned char *p)
{
    uint64_t words[4];
    std::memcpy(words, p, 32);
    return ((words[0] | words[1] | words[2] | words[3]) & kHighBits) == 0;
}

} // namespace

UnitSpot walkUtf8Units(const unsigned char *line, int64_t length, UnitSpot from, int64_t maxUnits)
{
    int64_t at = from.bytes;
    int64_t units = 0;
    while (units < maxUnits && at < length) {
        // ASCII runs 32 bytes at a time: one unit per byte.
        if (maxUnits - units >= 32 && length - at >= 32 && ascii32(line + at)) {
            at += 32;
            units += 32;
            continue;
        }
        if (line[at] < 0x80) {
            ++at;
            ++units;
            continue;
        }
        const int n = utf8SequenceLength(line + at, length - at);
        const int unitsOfChar = n == 4 ? 2 : 1;
        if (units + unitsOfChar > maxUnits)
            break; // inside a surrogate pair: stop at the pair's start
        at += n == 0 ? 1 : n;
        units += unitsOfChar;
    }
    return {at, from.units + units};
}

int64_t countValidUtf8Units(const unsigned char *bytes, int64_t size)
{
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    int64_t units = 0;
    int64_t at = 0;
    for (; size - at >= 8; at += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + at, 8);
        const uint64_t high = word & kHighBits;
        if (high == 0) {
            units += 8;
            continue;
        }
        // Per byte, in its top bit: 10xxxxxx and 1111xxxx; the bytes of a
        // word are summed with one multiplication.
        const uint64_t second = (word << 1) & kHighBits;
        const uint64_t continuation = high & ~second;
        const uint64_t fourByteLead = high & second & (word << 2) & (word << 3);
        units += 8 - int64_t(((continuation >> 7) * kOnes) >> 56) + int64_t((((fourByteLead >> 7) & kOnes) * kOnes) >> 56);
    }
    for (; at < size; ++at)
        units += (bytes[at] & 0xC0) == 0x80 ? 0 : bytes[at] >= 0xF0 ? 2 : 1;
    return units;
}

UnitCheckpoints::UnitCheckpoints(const unsigned char *line, int64_t length)
{
    UnitSpot spot;
    notes_.push_back(spot);
    while (spot.bytes < length) {
        spot = walkUtf8Units(line, length, spot, kStep);
        if (spot.bytes < length)
            notes_.push_back(spot);
    }
    units_ = spot.units;
}

UnitSpot UnitCheckpoints::spotOfUnits(const unsigned char *line, int64_t length, int64_t units) const
{
    // The last note at or before the column.
    const auto after = std::upper_bound(notes_.begin(), notes_.end(), units,
                                        [](int64_t u, const UnitSpot &note) { return u < note.units; });
    const UnitSpot &note = *(after - 1);
    return walkUtf8Units(line, length, note, units - note.units);
}

} // namespace corvane
