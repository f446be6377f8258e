// The line-start index: offsets of any size, kept exactly.
#include "textcore/linestartindex.h"

#include <gtest/gtest.h>

#include <vector>

TEST(LineStartIndex, OffsetsBeyondFourGigabytesWithinAGroup)
{
    corvane::LineStartIndex index;
    std::vector<int64_t> offsets;
    int64_t at = 0;
    for (int i = 0; i < 10000; ++i) {
        offsets.push_back(at);
        index.append(at);
        at += (i % 1000 == 999) ? (int64_t(3) << 30) : 1 + i % 17; // a few lines of 3 GiB
    }
    ASSERT_EQ(index.size(), int64_t(offsets.size()));
    for (size_t i = 0; i < offsets.size(); ++i)
        ASSERT_EQ(index.at(int64_t(i)), offsets[i]) << i;
}

TEST(LineStartIndex, JoinedIndexesGoOnWhereTheFirstEnds)
{
    // Three indexes joined, each beginning with the line start the one before
    // ended on (skipped), of sizes that fill no group or block evenly, one
    // with lines of 3 GiB.
    std::vector<int64_t> offsets;
    corvane::LineStartIndex parts[3];
    int64_t at = 0;
    const int sizes[] = {70001, 5000, 4097};
    for (int p = 0; p < 3; ++p) {
        if (p > 0)
            parts[p].append(offsets.back());
        for (int i = 0; i < sizes[p]; ++i) {
            offsets.push_back(at);
            parts[p].append(at);
            at += (p == 1 && i % 1000 == 999) ? (int64_t(3) << 30) : 1 + i % 23;
        }
    }
    corvane::LineStartIndex joined = std::move(parts[0]);
    joined.appendIndex(std::move(parts[1]), 1);
    joined.appendIndex(std::move(parts[2]), 1);
    corvane::LineStartIndex nothing;
    joined.appendIndex(std::move(nothing), 1);
    ASSERT_EQ(joined.size(), int64_t(offsets.size()));
    for (size_t i = 0; i < offsets.size(); ++i)
        ASSERT_EQ(joined.at(int64_t(i)), offsets[i]) << i;
}
