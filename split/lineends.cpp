#include "split/lineends.h"

#include "textcore/breakmasks.h"
#include "textcore/maskbits.h"

#include <cstring>

namespace corvane {

namespace {

constexpr int64_t kBlock = 64;

// The masks of the blocks of data[0, size), the last block padded with zero
// bytes (neither a line feed nor a quote) when it is short.
int64_t masksOf(const char *data, int64_t size, RecordMasks *out)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    const int64_t whole = size / kBlock;
    recordMasksFunction()(p, whole, out);
    const int64_t rest = size - whole * kBlock;
    if (rest == 0)
        return whole;
    unsigned char padded[kBlock] = {};
    std::memcpy(padded, p + whole * kBlock, size_t(rest));
    recordMasksFunction()(padded, 1, out + whole);
    return whole + 1;
}

// Bits 0 .. i: each bit set once an odd number of the mask's bits lie at or
// below it.
uint64_t prefixXor(uint64_t bits)
{
    bits ^= bits << 1;
    bits ^= bits << 2;
    bits ^= bits << 4;
    bits ^= bits << 8;
    bits ^= bits << 16;
    bits ^= bits << 32;
    return bits;
}

} // namespace

int64_t lastLineFeed(const char *data, int64_t size)
{
    constexpr int64_t kBatch = 64; // blocks
    RecordMasks masks[kBatch];
    // Batches from the end backwards.
    for (int64_t to = size; to > 0;) {
        const int64_t from = std::max<int64_t>(0, to - kBatch * kBlock);
        const int64_t blocks = masksOf(data + from, to - from, masks);
        for (int64_t b = blocks - 1; b >= 0; --b)
            if (masks[b].lf != 0)
                return from + b * kBlock + highestBitOf(masks[b].lf);
        to = from;
    }
    return -1;
}

int64_t firstLineFeed(const char *data, int64_t size)
{
    constexpr int64_t kBatch = 64; // blocks
    RecordMasks masks[kBatch];
    for (int64_t from = 0; from < size; from += kBatch * kBlock) {
        const int64_t blocks = masksOf(data + from, std::min(size - from, kBatch * kBlock), masks);
        for (int64_t b = 0; b < blocks; ++b)
            if (masks[b].lf != 0)
                return from + b * kBlock + lowestBitOf(masks[b].lf);
    }
    return -1;
}

int64_t RecordEndScanner::endsOf(const char *data, int64_t bytes, uint64_t *ends)
{
    RecordMasks masks[kBatch];
    const int64_t blocks = masksOf(data, bytes, masks);
    for (int64_t b = 0; b < blocks; ++b) {
        // Inside quotes at a byte: an odd number of quotes before it, counting
        // those of earlier blocks. A line feed is no quote, so counting the
        // byte itself changes nothing for it.
        const uint64_t inside = prefixXor(masks[b].quote) ^ inside_;
        ends[b] = masks[b].lf & ~inside;
        inside_ = uint64_t(0) - (inside >> 63);
    }
    return blocks;
}

} // namespace corvane
