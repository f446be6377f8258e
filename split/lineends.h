#pragma once
// Where lines and records end in a file's bytes, found 64 bytes at a time
// with the vector masks of the line break scan. A line ends after its line
// feed (a CR before it stays with it). A record of a CSV or TSV file ends
// after a line feed outside quotes: a '"' opens a quoted field and the next
// one closes it, so "" inside a quoted field opens and closes again and
// stays inside.
#include <algorithm>
#include <cstdint>

namespace corvane {

// The offset of the last line feed in data[0, size), or -1 when it has none.
int64_t lastLineFeed(const char *data, int64_t size);
// The offset of the first line feed in data[0, size), or -1 when it has none.
int64_t firstLineFeed(const char *data, int64_t size);

// Finds where records end in text read front to back in pieces of any size.
class RecordEndScanner {
public:
    // Scans the next `size` bytes of the text, which begin at file offset
    // `offset` (the bytes after the last scan's). For each block of up to 64
    // bytes that holds record ends, `blockEnds(blockOffset, ends)` runs: bit i
    // of `ends` is set when a record ends after the byte at blockOffset + i.
    template <class BlockEnds>
    void scan(const char *data, int64_t size, int64_t offset, BlockEnds &&blockEnds)
    {
        uint64_t ends[kBatch];
        while (size > 0) {
            const int64_t bytes = std::min(size, kBatch * 64);
            const int64_t blocks = endsOf(data, bytes, ends);
            for (int64_t b = 0; b < blocks; ++b)
                if (ends[b] != 0)
                    blockEnds(offset + 64 * b, ends[b]);
            data += bytes;
            offset += bytes;
            size -= bytes;
        }
    }
    // Whether a quote opened in the text so far is still open.
    bool insideQuotes() const { return inside_ != 0; }

private:
    static constexpr int64_t kBatch = 64; // blocks
    // The record ends of the blocks of `bytes` (at most kBatch blocks, the
    // last one possibly short); returns the number of blocks.
    int64_t endsOf(const char *data, int64_t bytes, uint64_t *ends);

    uint64_t inside_ = 0; // all ones while a quote is open
};

} // namespace corvane
