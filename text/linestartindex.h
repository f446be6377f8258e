#pragma once
// The byte offsets at which the lines of a large file start, 64-bit, kept in
// about four bytes per line: each group of lines shares one 64-bit base and
// each line stores its distance from it in 32 bits (the rare distance that
// does not fit is kept aside). Storage grows in fixed blocks, so building the
// index never copies it.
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
    int64_t at(int64_t line) const;
    int64_t size() const { return size_; }
    void clear();
    // Bytes held by the index.
    int64_t memoryUsed() const;

private:
    void appendSlow(int64_t offset);

    static constexpr int kGroupShift = 12; // lines per 64-bit base: 4096
    static constexpr int kBlockShift = 16; // entries per storage block: 65536
    static constexpr uint32_t kWide = 0xFFFFFFFFu;

    std::vector<int64_t> bases_;
    std::vector<std::unique_ptr<uint32_t[]>> blocks_;
    std::vector<std::pair<int64_t, int64_t>> wide_; // (line, offset), ascending
    int64_t size_ = 0;
};

} // namespace corvane
