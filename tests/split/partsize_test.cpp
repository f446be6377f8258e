/*
 * Checks the arithmetic that leads from a size typed as text with a unit to a number of bytes, and
 * from there to a part count, a refusal or the text that tells the count. The same rule runs
 * through the count tests: the source size divided by the part size, rounded down, plus one. An
 * exact multiple thus ends in an empty part.
 */
#include "split/partsize.h"

#include "platform/error.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(PartSize, TheUnitIsFoundByItsExactTextAndAnyOtherIsMegabytes)
{
    // The match respects case, so "kb" is not KB and falls back to the factor of MB, as an empty
    // text does.
    EXPECT_EQ(unitFactor("Bytes"), 1);
    EXPECT_EQ(unitFactor("KB"), 1024);
    EXPECT_EQ(unitFactor("MB"), 1048576);
    EXPECT_EQ(unitFactor("kb"), 1048576);
    EXPECT_EQ(unitFactor(""), 1048576);
}

TEST(PartSize, TheProductIsExactIn64Bits)
{
    // A leading space is accepted, and a leading $ makes the number hexadecimal: $10 is 16, times
    // 1024 gives 16384. Negative sizes pass here and are left for splitRefusal.
    EXPECT_EQ(partSizeInBytes("100", "KB"), 102400);
    EXPECT_EQ(partSizeInBytes(" 100", "Bytes"), 100);
    EXPECT_EQ(partSizeInBytes("$10", "KB"), 16384);
    EXPECT_EQ(partSizeInBytes("2047", "MB"), 2146435072);
    EXPECT_EQ(partSizeInBytes("2048", "MB"), 2147483648);
    EXPECT_EQ(partSizeInBytes("2097152", "KB"), 2147483648);
    EXPECT_EQ(partSizeInBytes("2147483647", "MB"), int64_t(2147483647) * 1048576);
    EXPECT_EQ(partSizeInBytes("-3", "KB"), -3072);
}

TEST(PartSize, ATextThatIsNoIntegerRaisesTheIntegerError)
{
    // A trailing space is an error though a leading one is not. The last text is one above the
    // 32-bit range: the number itself must fit in it, only the product may be larger.
    for (const char *text : {"100 ", "", "abc", "1.5", "2147483648"}) {
        try {
            partSizeInBytes(QString::fromLatin1(text), "Bytes");
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(QLatin1String(text)));
        }
    }
}

TEST(PartSize, PartCountHasAnEmptyLastPartForExactMultiples)
{
    EXPECT_EQ(partCount(0, 10), 1);
    EXPECT_EQ(partCount(9, 10), 1);
    EXPECT_EQ(partCount(10, 10), 2);
    EXPECT_EQ(partCount(21, 10), 3);
    EXPECT_EQ(partCount(int64_t(5) << 30, kMaxPartSize), 3);
}

TEST(PartSize, RefusesSizesOutsideTheLimitAndSplitsOfTooManyParts)
{
    // A source size of nullopt means that it is unknown, so only the part size can be judged.
    EXPECT_EQ(splitRefusal(0, std::nullopt), partSizeLimitMessage());
    EXPECT_EQ(splitRefusal(-1, 10), partSizeLimitMessage());
    EXPECT_EQ(splitRefusal(2147483648, 10), partSizeLimitMessage());
    EXPECT_EQ(splitRefusal(1, std::nullopt), std::nullopt);
    EXPECT_EQ(splitRefusal(kMaxPartSize, int64_t(1) << 40), std::nullopt);
    // 2147483646 bytes in parts of one byte make 2147483647 parts: the limit.
    EXPECT_EQ(splitRefusal(1, 2147483646), std::nullopt);
    EXPECT_EQ(splitRefusal(1, 2147483647), partCountLimitMessage());
    EXPECT_EQ(splitRefusal(2, int64_t(2) * 2147483647), partCountLimitMessage());
    EXPECT_TRUE(partSizeLimitMessage().contains("2147483647"));
    EXPECT_TRUE(partCountLimitMessage().contains("2147483647"));
}

TEST(PartSize, PresetsGiveTheirSizesInBytes)
{
    const int64_t expected[] = {1440000, 680525824, 734003200, 828375040, 911212544};
    for (size_t i = 0; i < kSizePresets.size(); ++i) {
        const SizePreset &p = kSizePresets[i];
        EXPECT_EQ(partSizeInBytes(QString::fromLatin1(p.sizeText), QString::fromLatin1(kSizeUnits[p.unitIndex])),
                  expected[i])
            << p.caption;
    }
}

TEST(PartSize, PartCountTextNamesThePartsAndAnEmptyLastOne)
{
    // The empty last part is named only for exact multiples: 30 / 10 gives 3 full parts and a
    // fourth without bytes, while 21 gives 3 parts with 1 byte in the last.
    const struct {
        std::optional<int64_t> source;
        int64_t partSize;
        const char *text;
    } cases[] = {
        {0, 10, "(1 part, empty)"},
        {9, 10, "(1 part)"},
        {10, 10, "(2 parts, the last one empty)"},
        {11, 10, "(2 parts)"},
        {21, 10, "(3 parts)"},
        {30, 10, "(4 parts, the last one empty)"},
        // 2 GiB in the "1,44 MB" preset's parts.
        {int64_t(2) << 30, 1440000, "(1492 parts)"},
        {int64_t(5) << 30, kMaxPartSize, "(3 parts)"},
        {2147483646, 1, "(2147483647 parts, the last one empty)"},
        // Nothing to tell: no file, or a size the split refuses.
        {std::nullopt, 10, ""},
        {10, 0, ""},
        {10, -5, ""},
        {10, kMaxPartSize + 1, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(partCountText(c.source, c.partSize), QString::fromLatin1(c.text))
            << (c.source ? *c.source : -1) << " / " << c.partSize;
}
