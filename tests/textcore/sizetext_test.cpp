// Sizes as the manual split page shows them.
#include "textcore/sizetext.h"

#include <gtest/gtest.h>

TEST(SizeText, KilobytesUpTo1023ThenMegabytes)
{
    // The unit changes at 1023 * 1024 = 1047552 bytes, not at 1048576: one byte less still rounds
    // to 1023 KB, while 1047552 / 1048576 = 0.99902 becomes 0.999 MB. Megabytes are the last unit
    // here, so 5 GiB reads 5120 MB.
    const struct {
        int64_t bytes;
        const char *text;
    } cases[] = {
        {0, "Selected: 0 Bytes (0 KB)"},
        {1, "Selected: 1 Bytes (0.0009766 KB)"},
        {1536, "Selected: 1536 Bytes (1.5 KB)"},
        {1047551, "Selected: 1047551 Bytes (1023 KB)"},
        {1047552, "Selected: 1047552 Bytes (0.999 MB)"},
        {5242880, "Selected: 5242880 Bytes (5 MB)"},
        {int64_t(5) << 30, "Selected: 5368709120 Bytes (5120 MB)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(corvane::sizeText("Selected: ", c.bytes, '.'), c.text);
    // The caller passes the decimal mark, so the result does not hang on the system's locale.
    EXPECT_EQ(corvane::sizeText("File Size: ", 1536, ','), "File Size: 1536 Bytes (1,5 KB)");
}

TEST(SizeText, ShortSizesTakeOneUnitWithFourDigitsAtMost)
{
    // Gigabytes follow by the same rule, 1023 MB being 0.999 GB already, and nothing follows them.
    const struct {
        int64_t bytes;
        const char *text;
    } cases[] = {
        {0, "0 Bytes"},
        {1023, "1023 Bytes"},
        {1024, "1 KB"},
        {1536, "1.5 KB"},
        {1047551, "1023 KB"},
        {1047552, "0.999 MB"},
        {1440000, "1.373 MB"},
        {734003200, "700 MB"},
        {int64_t(1023) << 20, "0.999 GB"},
        {int64_t(2) << 30, "2 GB"},
        {int64_t(6400) << 20, "6.25 GB"},
        {int64_t(5000) << 30, "5000 GB"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(corvane::shortSizeText(c.bytes, '.'), c.text) << c.bytes;
    EXPECT_EQ(corvane::shortSizeText(1536, ','), "1,5 KB");
}
