// The slices in which a big text goes into the editable view: each ends at a
// character's end, never between CR and LF, and the slices cover the text.
#include "manualjoin/editorencoding.h"
#include "manualjoin/feedslices.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(FeedSlices, EverySliceEndsAtACharactersEndAndNeverBetweenCrAndLf)
{
    // Characters of one to four bytes, a lone surrogate's three, CR LF.
    const QByteArray text("a\xC3\xA9\r\n\xE2\x82\xAC\xF0\x9F\x98\x80\xED\xA0\x80\r\nb\r\n\r\n\xC3\xA9");
    const auto *p = reinterpret_cast<const unsigned char *>(text.constData());
    for (int64_t wanted = 1; wanted <= text.size() + 1; ++wanted) {
        int64_t at = 0;
        while (at < text.size()) {
            const int64_t end = corvane::sliceEnd(p, text.size(), at, wanted);
            ASSERT_GT(end, at) << wanted;
            ASSERT_LE(end, text.size());
            if (end < text.size()) {
                EXPECT_NE(p[end] & 0xC0, 0x80) << "inside a character at " << end << ", slices of " << wanted;
                EXPECT_FALSE(p[end] == '\n' && p[end - 1] == '\r') << "between CR and LF at " << end;
            }
            // A slice never takes more than it was asked beyond one character.
            EXPECT_LE(end - at, std::max<int64_t>(wanted, 5)) << wanted;
            at = end;
        }
    }
}

TEST(FeedSlices, TheNextSliceFollowsTheSpeedWithinItsBounds)
{
    const int64_t mib = int64_t(1) << 20;
    // 1 MiB in 10 ms, 15 ms asked for: half as much again.
    EXPECT_EQ(corvane::nextSlice(mib, 10ms, 15ms), 3 * mib / 2);
    // Never more than twice the last, however fast.
    EXPECT_EQ(corvane::nextSlice(mib, 1us, 20ms), 2 * mib);
    // Slow: smaller, not below 64 KiB.
    EXPECT_EQ(corvane::nextSlice(mib, 40ms, 20ms), mib / 2);
    EXPECT_EQ(corvane::nextSlice(mib, 10s, 20ms), int64_t(64) << 10);
    EXPECT_EQ(corvane::nextSlice(int64_t(200) << 20, 1us, 20ms), int64_t(256) << 20);
}
