/*
 * Stores ascending line offsets as 32-bit distances from one base per group of 4096 lines, in
 * blocks of 65536 entries. Appending goes through plain stores where the current group has room,
 * and through appendSlow where a group or block begins or a distance does not fit. Lookups reverse
 * this, and pass lines beyond this index's own on to the joined tail.
 */
#include "textcore/linestartindex.h"

#include <algorithm>

namespace corvane {

void LineStartIndex::appendSlow(int64_t offset)
{
    const int64_t line = size_;
    if ((line >> kGroupShift) >= int64_t(bases_.size()))
        bases_.push_back(offset);
    if ((line >> kBlockShift) >= int64_t(blocks_.size()))
        blocks_.push_back(std::make_unique_for_overwrite<uint32_t[]>(size_t(1) << kBlockShift));
    const int64_t distance = offset - bases_[line >> kGroupShift];
    uint32_t &slot = blocks_[line >> kBlockShift][line & ((1 << kBlockShift) - 1)];
    if (distance < int64_t(kWide)) {
        slot = uint32_t(distance);
    } else {
        // The slot holds only the marker; the full offset goes to wide_, which stays sorted
        // because lines are appended in order.
        slot = kWide;
        wide_.emplace_back(line, offset);
    }
    ++size_;
}

void LineStartIndex::appendEachBitOfBlocks(int64_t first, const uint64_t *bits, int64_t blocks)
{
    constexpr int64_t kGroup = int64_t(1) << kGroupShift;
    for (int64_t k = 0; k < blocks;) {
        // As appendEachBit does, block after block, while the current group
        // has room for 64 more lines at distances that fit, with what the
        // stores need kept at hand.
        int64_t size = size_;
        // A size that is a multiple of 4096 has no base for the next line yet, so bases_.back()
        // would belong to the group before.
        if ((size & (kGroup - 1)) != 0) {
            const int64_t groupEnd = (size | (kGroup - 1)) + 1;
            const int64_t base = bases_.back();
            uint32_t *storage = blocks_.back().get();
            for (; k < blocks && size + 64 <= groupEnd && first + 64 * k + 63 - base < int64_t(kWide); ++k)
                size += storeEachBit(storage + (size & ((1 << kBlockShift) - 1)), uint32_t(first + 64 * k - base), bits[k]);
            size_ = size;
        }
        // A new group, or one nearly full: one block the general way.
        if (k < blocks) {
            // Also guarantees progress when the loop above could store nothing.
            appendEachBit(first + 64 * k, bits[k]);
            ++k;
        }
    }
}

void LineStartIndex::appendIndex(LineStartIndex &&rest, int64_t skip)
{
    if (rest.size() <= skip)
        return;
    // A further index goes to the end of the chain, so earlier joins keep their line numbers.
    if (tail_) {
        tail_->appendIndex(std::move(rest), skip);
    } else {
        tailSkip_ = skip;
        tail_ = std::make_unique<LineStartIndex>(std::move(rest));
    }
    tailLines_ = tail_->size() - tailSkip_;
}

int64_t LineStartIndex::at(int64_t line) const
{
    if (line >= size_)
        return tail_->at(line - size_ + tailSkip_);
    const uint32_t slot = blocks_[line >> kBlockShift][line & ((1 << kBlockShift) - 1)];
    if (slot != kWide)
        return bases_[line >> kGroupShift] + slot;
    // INT64_MIN sorts before any real offset, so the search lands on the entry of this line.
    const auto it = std::lower_bound(wide_.begin(), wide_.end(), std::make_pair(line, INT64_MIN));
    return it->second;
}

void LineStartIndex::clear()
{
    *this = LineStartIndex(); // releases the storage
}

int64_t LineStartIndex::memoryUsed() const
{
    return int64_t(bases_.capacity() * sizeof(int64_t) + blocks_.size() * (sizeof(uint32_t) << kBlockShift)
                   + wide_.capacity() * sizeof(wide_[0]) + (tail_ ? tail_->memoryUsed() : 0));
}

} // namespace corvane
