#pragma once
// The byte offsets at which the lines of a large file start, 64-bit, kept in
// about four bytes per line: each group of lines shares one 64-bit base and
// each line stores its distance from it in 32 bits (the rare distance that
// does not fit is kept aside). Storage grows in fixed blocks, so building the
// index never copies it. An index of the lines that follow (a file's second
// half, indexed on its own) can be joined on without copying it either.
#include <QtGlobal>

#include <bit>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace corvane {

class LineStartIndex {
public:
    // Offsets must come in ascending order.
    void append(int64_t offset)
    {
        Q_ASSERT(!tail_); // nothing goes after a joined index
        // Within a group the base and the block are the last ones.
        if ((size_ & ((1 << kGroupShift) - 1)) != 0) {
            const int64_t distance = offset - bases_.back();
            if (distance < int64_t(kWide)) {
                blocks_.back()[size_ & ((1 << kBlockShift) - 1)] = uint32_t(distance);
                ++size_;
                return;
            }
        }
        appendSlow(offset);
    }
    // Appends `first` + i for every bit i set in `bits`, lowest first: the
    // line starts found in one block of 64 bytes of the text.
    void appendEachBit(int64_t first, uint64_t bits)
    {
        const int64_t inGroup = size_ & ((1 << kGroupShift) - 1);
        // Within the current group with room for 64 more and for the widest
        // distance: plain stores.
        const int64_t base = bases_.empty() ? 0 : bases_.back();
        if (inGroup != 0 && inGroup + 64 <= (1 << kGroupShift) && first + 63 - base < int64_t(kWide)) {
            size_ += storeEachBit(blocks_.back().get() + (size_ & ((1 << kBlockShift) - 1)), uint32_t(first - base), bits);
            return;
        }
        for (; bits != 0; bits &= bits - 1)
            append(first + lowestBit(bits));
    }
    // appendEachBit(first + 64 * k, bits[k]) for k from 0 to blocks - 1.
    void appendEachBitOfBlocks(int64_t first, const uint64_t *bits, int64_t blocks);
    // Joins the lines of `rest` from its line `skip` on after this index's
    // last; they must start after it. Nothing can be appended afterwards.
    void appendIndex(LineStartIndex &&rest, int64_t skip);
    int64_t at(int64_t line) const;
    int64_t size() const { return size_ + tailLines_; }
    void clear();
    // Bytes held by the index.
    int64_t memoryUsed() const;

private:
    void appendSlow(int64_t offset);
    // Stores `distance` + i for every bit i set, from `slot` on, with room
    // for 64; returns how many. The first two are written whether or not
    // their bits are set, which spares a branch for most blocks.
    static int64_t storeEachBit(uint32_t *slot, uint32_t distance, uint64_t bits)
    {
        constexpr uint64_t kTop = uint64_t(1) << 63;
        const uint64_t second = bits & (bits - 1);
        slot[0] = distance + uint32_t(lowestBit(bits | kTop));
        slot[1] = distance + uint32_t(lowestBit(second | kTop));
        int64_t count = int64_t(bits != 0) + int64_t(second != 0);
        for (uint64_t more = second & (second - 1); more != 0; more &= more - 1)
            slot[count++] = distance + uint32_t(lowestBit(more));
        return count;
    }
    static int lowestBit(uint64_t bits) { return std::countr_zero(bits); }

    static constexpr int kGroupShift = 12; // lines per 64-bit base: 4096
    static constexpr int kBlockShift = 16; // entries per storage block: 65536
    static constexpr uint32_t kWide = 0xFFFFFFFFu;

    std::vector<int64_t> bases_;
    std::vector<std::unique_ptr<uint32_t[]>> blocks_;
    std::vector<std::pair<int64_t, int64_t>> wide_; // (line, offset), ascending
    int64_t size_ = 0; // lines held here, before the joined index
    // The joined index, and which of its lines follow on.
    std::unique_ptr<LineStartIndex> tail_;
    int64_t tailSkip_ = 0;
    int64_t tailLines_ = 0;
};

} // namespace corvane
