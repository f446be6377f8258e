// Sizes as the manual split page shows them.
#include "textcore/sizetext.h"

#include <gtest/gtest.h>

TEST(SizeText, KilobytesUpTo1023ThenMegabytes)
{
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
    EXPECT_EQ(corvane::sizeText("File Size: ", 1536, ','), "File Size: 1536 Bytes (1,5 KB)");
}
