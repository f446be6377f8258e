// The editable view's text as its component holds it: line breaks made CR
// LF, and its bytes saved as UTF-16 a piece at a time.
#include "manualjoin/editorencoding.h"
#include "textcore/utf8.h"

#include <gtest/gtest.h>
#include <random>

using corvane::withCrLfBreaks;

TEST(EditorEncoding, EveryBreakBecomesCrLf)
{
    // CR LF counts as one break, but in "a\n\rb" the LF is already complete when the CR comes, so
    // two breaks result. In "a\r\r\nb" the first CR stands alone and the second pairs with the LF.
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

// A lone surrogate is written with the ordinary three-byte pattern on its own value: 0xD83D splits
// into the bits 1101, 100000 and 111101, which gives ED A0 BD. Strict UTF-8 has no such sequence,
// so a plain converter would lose the unit.
TEST(EditorEncoding, LoneSurrogatesTakeTheThreeBytesOfTheirValueAndComeBackAsOneUnit)
{
    const QChar high(0xD83D), low(0xDE00);
    const struct {
        const char *what;
        QString text;
        QByteArray bytes;
    } cases[] = {
        {"a pair is one character of four bytes", QString(high) + low, "\xF0\x9F\x98\x80"},
        {"lone high", QString("a") + high + "b", "a\xED\xA0\xBD" "b"},
        {"lone low", QString(low), "\xED\xB8\x80"},
        {"low before high is two lone ones", QString(low) + high, "\xED\xB8\x80\xED\xA0\xBD"},
        {"first and last surrogate", QString(QChar(0xD800)) + "\n" + QChar(0xDFFF), "\xED\xA0\x80\r\n\xED\xBF\xBF"},
    };
    for (const auto &c : cases) {
        const QByteArray bytes = corvane::editorBytesOf(c.text);
        EXPECT_EQ(bytes, c.bytes) << c.what;
        // Encoding also normalises breaks, so the way back is compared with the CR LF form: the
        // row with "\n" between two surrogates returns four units, not three.
        const QString crLf = withCrLfBreaks(c.text);
        EXPECT_EQ(corvane::decodeEditorBytes(bytes.constData(), bytes.size()), crLf) << c.what;
        EXPECT_EQ(corvane::editorUnitsOf(bytes.constData(), bytes.size()), crLf.size()) << c.what;
        // Every count of units ends on a character's bytes.
        for (qsizetype units = 0; units <= crLf.size(); ++units) {
            // A count that ends between the halves of a pair has no byte offset of its own. For
            // the four bytes of U+1F600, one unit must lead to offset 0, which decodes to one unit
            // less than asked for.
            const int64_t offset = corvane::editorOffsetOfUnits(bytes.constData(), bytes.size(), units);
            const QString before = corvane::decodeEditorBytes(bytes.constData(), offset);
            EXPECT_TRUE(before == crLf.left(units) || (before == crLf.left(units - 1) && crLf[units - 1].isHighSurrogate()
                                                       && units < crLf.size() && crLf[units].isLowSurrogate()))
                << c.what << " " << units;
        }
    }
    EXPECT_EQ(corvane::editorSequenceLength(reinterpret_cast<const unsigned char *>("\xED\x9F\xBF"), 3), 3); // U+D7FF
    // Zero means no whole sequence starts here: this one is cut off after two bytes, and in the
    // next one C0 is no continuation byte.
    EXPECT_EQ(corvane::editorSequenceLength(reinterpret_cast<const unsigned char *>("\xED\xA0"), 2), 0);
    EXPECT_EQ(corvane::editorSequenceLength(reinterpret_cast<const unsigned char *>("\xED\xC0\x80"), 3), 0);
}

namespace {
// The component's bytes saved the plain way: decoded, breaks made CR LF, each
// unit low byte first.
QByteArray utf16LeReference(const QByteArray &bytes)
{
    // Decoding the whole text at once avoids piece boundaries, so this slow way can judge the
    // piecewise one.
    const QString text = withCrLfBreaks(corvane::decodeEditorBytes(bytes.constData(), bytes.size()));
    QByteArray out;
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

QByteArray utf16LePieces(const QByteArray &bytes, int *pieces = nullptr)
{
    QByteArray out;
    int count = 0;
    corvane::forEachUtf16LePiece(bytes.constData(), bytes.size(), [&](const char *piece, int64_t size) {
        out.append(piece, size);
        ++count;
    });
    if (pieces)
        *pieces = count;
    return out;
}
} // namespace

TEST(EditorEncoding, SavedPiecesAreTheDecodedTextWithCrLfBreaks)
{
    // Rows with an explicit length need it for the embedded zero byte or state it for broken
    // sequences; 14 counts a, four bytes, tab, b, NUL, c, two bytes and three bytes.
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("plain ascii, longer than one word of eight bytes"),
        QByteArray("a\r\nb\rc\nd\n\re\r"),
        QByteArray("a\xF0\x9F\x98\x80\tb\0c\xC3\xA9\xE2\x82\xAC", 14), // characters of every length and U+0000
        QByteArray("\xFF\xC3" "a\xE2\x82\r\n\xF0\x9F\x98", 10),
        QByteArray("12345678\r\n12345678\n\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"),
        QByteArray("\xED\xA0\x80x\xED\xBF\xBF\xED\xA0"), // lone surrogates, and two bytes of none
    };
    for (const QByteArray &bytes : cases)
        EXPECT_EQ(utf16LePieces(bytes), utf16LeReference(bytes)) << bytes.toHex(' ').constData();

    // Long texts go in several pieces, which may end anywhere in a sequence
    // or between CR and LF.
    const QByteArray fragments[] = {"abcdefgh", "\r", "\n", "\xC3\xA9", "\xF0\x9F\x98\x80", "\xE2\x82\xAC", "\xFF", "x",
                                    "\xED\xB0\x81"};
    // A fixed seed repeats the same texts on each run, so a failing round can be reproduced from
    // its number.
    std::mt19937 random(5);
    for (int round = 0; round < 3; ++round) {
        QByteArray bytes;
        while (bytes.size() < 1500000)
            bytes += fragments[random() % std::size(fragments)];
        int pieces = 0;
        EXPECT_EQ(utf16LePieces(bytes, &pieces), utf16LeReference(bytes)) << round;
        // More than two pieces proves that the comparison above really crossed piece boundaries.
        EXPECT_GT(pieces, 2);
    }
}
