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
