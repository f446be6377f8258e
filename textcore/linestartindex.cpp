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
        slot = kWide;
        wide_.emplace_back(line, offset);
    }
    ++size_;
}

int64_t LineStartIndex::at(int64_t line) const
{
    const uint32_t slot = blocks_[line >> kBlockShift][line & ((1 << kBlockShift) - 1)];
    if (slot != kWide)
        return bases_[line >> kGroupShift] + slot;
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
                   + wide_.capacity() * sizeof(wide_[0]));
}

} // namespace corvane
