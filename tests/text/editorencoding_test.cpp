// The editable view's text as its component holds it: columns in UTF-16 code
// units over UTF-8 bytes, and line breaks made CR LF.
#include "text/editorencoding.h"

#include <gtest/gtest.h>

using corvane::utf16UnitsOfUtf8;
using corvane::utf8OffsetOfUtf16Units;
using corvane::withCrLfBreaks;

namespace {
// "a", U+1F600 (4 bytes, 2 units), tab, "b", U+0000, "c", U+00E9 (2 bytes),
// U+20AC (3 bytes).
const QByteArray kMixed("a\xF0\x9F\x98\x80\tb\0c\xC3\xA9\xE2\x82\xAC", 14);
} // namespace

TEST(EditorEncoding, UnitsOfBytesCountFourByteCharactersTwice)
{
    EXPECT_EQ(utf16UnitsOfUtf8(kMixed.constData(), kMixed.size()), 9);
    EXPECT_EQ(utf16UnitsOfUtf8(kMixed.constData(), 5), 3);
    EXPECT_EQ(utf16UnitsOfUtf8("", 0), 0);
    // A byte that starts no sequence is one replacement character.
    EXPECT_EQ(utf16UnitsOfUtf8("\xFF" "a", 2), 2);
    EXPECT_EQ(utf16UnitsOfUtf8("\xE2\x82", 2), 2);
    EXPECT_EQ(QString::fromUtf8(kMixed).size(), 9);
}

TEST(EditorEncoding, ByteOffsetOfUnitsStopsBeforeASplitCharacter)
{
    const struct {
        int64_t units;
        int64_t offset;
    } cases[] = {
        {0, 0}, {1, 1},
        {2, 1}, // between the two units of U+1F600
        {3, 5}, {4, 6}, {5, 7}, {6, 8}, {7, 9},
        {8, 11}, {9, 14}, {10, 14}, {1000, 14},
    };
    for (const auto &c : cases)
        EXPECT_EQ(utf8OffsetOfUtf16Units(kMixed.constData(), kMixed.size(), c.units), c.offset) << c.units;
    EXPECT_EQ(utf8OffsetOfUtf16Units("\xFF" "a", 2, 1), 1);
}

TEST(EditorEncoding, EveryBreakBecomesCrLf)
{
    const struct {
        const char *text;
        const char *expected;
    } cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"a\r\nb", "a\r\nb"},
        {"a\rb", "a\r\nb"},
        {"a\nb", "a\r\nb"},
        {"a\n\rb", "a\r\n\r\nb"},
        {"a\r\r\nb", "a\r\n\r\nb"},
        {"\r", "\r\n"},
        {"x\n", "x\r\n"},
        {"1\r2\n3\r\n4", "1\r\n2\r\n3\r\n4"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(withCrLfBreaks(QString::fromLatin1(c.text)), QString::fromLatin1(c.expected)) << c.text;
    // U+2028 is no break here.
    const QString separator = QStringLiteral("a\u2028b");
    EXPECT_EQ(withCrLfBreaks(separator), separator);
}
