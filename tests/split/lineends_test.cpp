// Line feeds found 64 bytes at a time: the first and the last of a range of
// any length, wherever it lies among the blocks.
#include "split/lineends.h"

#include <gtest/gtest.h>

#include <vector>

using namespace corvane;

TEST(LineEnds, FindTheFirstAndLastLineFeedOfAnyRange)
{
    for (const int64_t size : {0, 1, 63, 64, 65, 127, 4095, 4096, 4097, 64 * 64 * 3 + 17}) {
        std::vector<int64_t> places = {0, size / 2, size - 1, 64, 64 * 63, 64 * 64, 64 * 64 + 1};
        places.push_back(-1); // none
        for (const int64_t at : places) {
            if (at >= size)
                continue;
            SCOPED_TRACE(testing::Message() << size << " bytes, line feed at " << at);
            std::vector<char> bytes(size_t(size) + 1, 'x');
            bytes[size_t(size)] = '\n'; // past the range: never to be found
            if (at >= 0)
                bytes[size_t(at)] = '\n';
            EXPECT_EQ(lastLineFeed(bytes.data(), size), at);
            EXPECT_EQ(firstLineFeed(bytes.data(), size), at);
            if (at >= 0 && at + 1 < size) {
                // A second one after it: the last is that one, the first stays.
                bytes[size_t(size - 1)] = '\n';
                EXPECT_EQ(lastLineFeed(bytes.data(), size), size - 1);
                EXPECT_EQ(firstLineFeed(bytes.data(), size), at);
            }
        }
    }
}
