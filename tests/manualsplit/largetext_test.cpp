// The large-file text: line index, exact byte offsets, cuts, and agreement
// with the reading rule of the small model.
#include "manualsplit/largetext.h"
#include "support/temp_files.h"
#include "textcore/linebreakscanner.h"

#include "platform/error.h"
#include "platform/system.h"

#include <gtest/gtest.h>
#include <QFile>
#include <random>

using corvane::LargeText;
using corvane::TextPosition;

namespace {

QByteArray bytes(const char *data, int size) { return QByteArray(data, size); }
// N counts the literal's terminating zero, hence N - 1: bytes("ab\n") gives 3 bytes.
template <int N> QByteArray bytes(const char (&data)[N]) { return QByteArray(data, N - 1); }

LargeText textOf(const QByteArray &file)
{
    LargeText text;
    text.loadFromBytes(file);
    return text;
}

// Files built from pieces that stress breaks and encodings.
QByteArray randomFile(std::mt19937 &random, bool utf16)
{
    // Neighbouring pieces can join: "\r" before "\n" becomes one break. "\xE2\x80" begins a
    // three-byte character that no piece completes. The zero byte needs its own constructor call,
    // since a plain literal would end at it.
    static const QByteArray utf8Pieces[] = {"a", "bc", "\r", "\n", "\r\n", "\xE2\x80\xA8", "\xC3\xA9",
                                            "\xF0\x9F\x98\x80", "\xFF", "\xE2\x80", QByteArray(1, '\0'), "\t"};
    // The halves of a surrogate pair are drawn separately, so a file can hold full pairs, lone
    // halves and halves in the wrong order.
    static const char16_t utf16Units[] = {u'a', u'\r', u'\n', 0x2028, 0xD83D, 0xDE00, 0};
    QByteArray file;
    const int count = std::uniform_int_distribution<int>(0, 14)(random);
    if (utf16) {
        const bool little = random() % 2;
        file = little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (int i = 0; i < count; ++i) {
            const char16_t u = utf16Units[random() % std::size(utf16Units)];
            const char lo = char(u & 0xFF), hi = char(u >> 8);
            // The size 1 is needed because a single char has no terminating zero, and because zero
            // bytes must be kept. For 0x2028 this writes 28 20 in little endian and 20 28 in big
            // endian.
            file += little ? QByteArray{&lo, 1} + QByteArray{&hi, 1} : QByteArray{&hi, 1} + QByteArray{&lo, 1};
        }
        return file;
    }
    if (random() % 3 == 0)
        file = "\xEF\xBB\xBF";
    for (int i = 0; i < count; ++i)
        file += utf8Pieces[random() % std::size(utf8Pieces)];
    return file;
}

} // namespace

TEST(LargeText, ByteOffsetsCountBreaksMarksAndCharactersAsTheirBytes)
{
    // Positions are {column, line}, both counted from 1, and columns count UTF-16 units. In the
    // text with a four-byte character, that character takes columns 2 and 3, so {3, 1} falls back
    // to its start at byte 2 and {4, 1} is 2 + 4 = 6. One literal is split before "b" because the
    // hex escape would otherwise take the b as another digit.
    const struct {
        const char *what;
        QByteArray file;
        TextPosition position;
        int64_t offset;
    } cases[] = {
        {"CR LF, start", bytes("ab\r\ncd\r\n"), {1, 1}, 0},
        {"CR LF, in line 1", bytes("ab\r\ncd\r\n"), {3, 1}, 2},
        {"CR LF, right of the end", bytes("ab\r\ncd\r\n"), {9, 1}, 2},
        {"CR LF, line 2", bytes("ab\r\ncd\r\n"), {1, 2}, 4},
        {"CR LF, final empty line", bytes("ab\r\ncd\r\n"), {1, 3}, 8},
        {"CR LF, past the last line", bytes("ab\r\ncd\r\n"), {1, 9}, 8},
        {"LF", bytes("ab\ncd\n"), {1, 2}, 3},
        {"LF, end", bytes("ab\ncd\n"), {1, 3}, 6},
        {"CR", bytes("ab\rcd"), {2, 2}, 4},
        {"mixed", bytes("a\r\nb\nc\rd"), {1, 4}, 7},
        {"mixed, line 3", bytes("a\r\nb\nc\rd"), {2, 3}, 6},
        {"U+2028 CR LF is one break", bytes("a\xE2\x80\xA8\r\nb"), {1, 2}, 6},
        {"UTF-8 mark goes with the first character", bytes("\xEF\xBB\xBFh\xC3\xA9x\r\n"), {2, 1}, 4},
        {"UTF-8 mark, start", bytes("\xEF\xBB\xBFh\xC3\xA9x\r\n"), {1, 1}, 0},
        {"UTF-8 two-byte character", bytes("\xEF\xBB\xBFh\xC3\xA9x\r\n"), {3, 1}, 6},
        {"UTF-8 mark, line 2", bytes("\xEF\xBB\xBFh\xC3\xA9x\r\n"), {1, 2}, 9},
        {"UTF-8 without mark", bytes("\xC3\xA9\xF0\x9F\x98\x80z"), {2, 1}, 2},
        {"inside a surrogate pair", bytes("\xC3\xA9\xF0\x9F\x98\x80z"), {3, 1}, 2},
        {"after a four-byte character", bytes("\xC3\xA9\xF0\x9F\x98\x80z"), {4, 1}, 6},
        {"UTF-16 LE", bytes("\xFF\xFEx\0\r\0\n\0y\0", 10), {2, 1}, 4},
        {"UTF-16 LE line 2", bytes("\xFF\xFEx\0\r\0\n\0y\0", 10), {2, 2}, 10},
        {"UTF-16 BE", bytes("\xFE\xFF\0x\0\n\0y", 8), {1, 2}, 6},
        {"NUL byte", bytes("a\0b\nc", 5), {3, 1}, 2},
        {"NUL byte, line 2", bytes("a\0b\nc", 5), {1, 2}, 4},
        {"invalid UTF-8 one byte each", bytes("a\xFF\xC3" "b\n"), {4, 1}, 3},
        {"invalid UTF-8, line 2", bytes("a\xFF\xC3" "b\n"), {1, 2}, 5},
    };
    for (const auto &c : cases)
        EXPECT_EQ(textOf(c.file).byteOffset(c.position), c.offset) << c.what;
}

TEST(LargeText, AgreesWithTheReadingRuleAndEveryOffsetDecodesToTheLinePrefix)
{
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        const QByteArray file = randomFile(random, round % 4 == 0);
        const corvane::TextLines expected = corvane::readTextLines(file);
        const LargeText text = textOf(file);
        // Stops the test on a difference, because the loop below reads expected.lines by this
        // count.
        ASSERT_EQ(text.lineCount(), expected.lines.size()) << file.toHex().constData();
        EXPECT_EQ(text.lineBreak(), expected.lineBreak) << file.toHex().constData();
        // Kept across lines, so offsets may not go back at a line end either. Equal offsets are
        // allowed: both columns of a surrogate pair give the pair's first byte.
        int64_t previous = 0;
        for (int64_t l = 1; l <= text.lineCount(); ++l) {
            const QString line = expected.lines.at(l - 1);
            ASSERT_EQ(text.lineText(l), line) << file.toHex().constData() << " line " << l;
            ASSERT_EQ(text.lineLength(l), line.size());
            const int64_t lineStart = text.byteOffset({1, l});
            for (int64_t c = 1; c <= line.size() + 1; ++c) {
                const int64_t offset = text.byteOffset({c, l});
                ASSERT_GE(offset, previous);
                previous = offset;
                // The bytes before the position decode to the units before it
                // (a column inside a surrogate pair counts from the pair's
                // start, in UTF-16 too).
                const int64_t from = (l == 1) ? text.markLength() : lineStart;
                QString prefix = corvane::decodeText(file.constData() + from, offset - from, text.encoding(), text.codePage());
                QString want = line.left(c - 1);
                // Between the two halves of a pair, left(c - 1) ends in the high half while the
                // offset stands before the whole pair, so that half is dropped. A lone high half
                // stays, as it has bytes of its own. The size check keeps at(c - 1) inside the
                // line.
                if (!want.isEmpty() && want.back().isHighSurrogate() && c - 1 < line.size()
                    && line.at(c - 1).isLowSurrogate())
                    want.chop(1);
                ASSERT_EQ(prefix, want) << file.toHex().constData() << " at " << c << "," << l;
            }
        }
        // No break follows the last line, so the place after its last unit is the end of the file.
        // An empty file has no lines to ask about.
        if (text.lineCount() > 0) {
            EXPECT_EQ(text.byteOffset({text.lineLength(text.lineCount()) + 1, text.lineCount()}), file.size());
        }
    }
}

TEST(LargeText, LongTextsWithAndWithoutLineSeparatorsSplitLikeTheReadingRule)
{
    // Long enough for whole blocks of the break search, with U+2028 rare or
    // absent; in some, a byte that is not UTF-8 comes after the separators,
    // so the file is Windows-1252 and their bytes break no line.
    std::mt19937 random(3);
    const QByteArray pieces[] = {"abc", "de", "\r", "\n", "\r\n", "\xC3\xA9", "\n\r", "\r\r"};
    for (int round = 0; round < 200; ++round) {
        QByteArray file;
        const int length = 100 + int(random() % 2000);
        while (file.size() < length) {
            file += pieces[random() % std::size(pieces)];
            // Odd rounds get separators, about one in 200 pieces. Rounds 1, 5, 9 stay UTF-8, while
            // rounds 3, 7, 11 also get the byte below, so the same three bytes are tested under
            // both readings.
            if (round % 2 && random() % 200 == 0)
                file += "\xE2\x80\xA8";
        }
        // 0x96 can continue a UTF-8 character but not begin one. As it comes last, breaks found at
        // earlier separators must not remain in the result.
        if (round % 4 == 3)
            file += "\x96";
        const corvane::TextLines expected = corvane::readTextLines(file);
        const LargeText text = textOf(file);
        ASSERT_EQ(text.lineCount(), expected.lines.size()) << round;
        for (int64_t l = 1; l <= text.lineCount(); ++l)
            ASSERT_EQ(text.lineText(l), expected.lines.at(l - 1)) << round << " line " << l;
        EXPECT_EQ(text.lineBreak(), expected.lineBreak);
        EXPECT_EQ(text.codePage(), expected.codePage);
    }
}

TEST(LargeText, ReadingThroughASmallBufferFindsTheSameLines)
{
    std::mt19937 random(11);
    for (int round = 0; round < 600; ++round) {
        QByteArray file;
        const bool utf16 = round % 3 == 0;
        // Takes the start off all files but the first, so their marks do not end up inside the
        // text. Where no UTF-8 mark was drawn, mid(3) removes three bytes of text instead; both
        // runs below still read the same bytes.
        for (int i = 0; i < 12; ++i)
            file += randomFile(random, utf16).mid(i == 0 ? 0 : (utf16 ? 2 : 3));
        // Reads of varying, often odd, sizes through a buffer of 16 to 40 bytes.
        auto indexWith = [&](int64_t bufferSize, int maxRead) {
            int64_t at = 0;
            return corvane::indexText([&](char *buffer, int64_t count) {
                // The smallest of the room offered, the bytes left and the read limit. At the end
                // of the file this is 0.
                const int64_t n = std::min<int64_t>({count, file.size() - at, maxRead});
                std::copy(file.constData() + at, file.constData() + at + n, buffer);
                at += n;
                return n;
            }, bufferSize);
        };
        // The buffer holds the whole file, so no break or character is split between reads.
        const corvane::IndexedText whole = indexWith(1 << 20, 1 << 20);
        // Buffers of 16 to 40 bytes, reads of 1 to 7. As 3, 25 and 7 share no factor, 525 rounds
        // go through each mix of encoding, buffer and read size. One-byte reads part CR from LF
        // and split UTF-16 units.
        const corvane::IndexedText pieces = indexWith(16 + round % 25, 1 + round % 7);
        EXPECT_EQ(pieces.size, file.size());
        ASSERT_EQ(pieces.index.size(), whole.index.size()) << file.toHex().constData();
        for (int64_t i = 0; i < whole.index.size(); ++i)
            ASSERT_EQ(pieces.index.at(i), whole.index.at(i)) << file.toHex().constData();
        EXPECT_EQ(pieces.seen.kind(), whole.seen.kind());
        EXPECT_EQ(whole.index.size(), corvane::readTextLines(file).lines.size());
    }
}

TEST(LargeText, CutsMoveTheStartAndPiecesRebuildTheFile)
{
    const QByteArray file = bytes("\xEF\xBB\xBF" "first\r\nsecond line\nthird\r\n");
    LargeText text = textOf(file);
    ASSERT_EQ(text.lineCount(), 4);

    // Cut after "fir": the mark goes into the first piece.
    const TextPosition cut1{4, 1};
    EXPECT_EQ(text.bytesBefore(cut1), 6);
    text.cutBefore(cut1);
    EXPECT_EQ(text.startOffset(), 6);
    EXPECT_EQ(text.lineText(1), "st");
    EXPECT_EQ(text.lineCount(), 4);
    // After a cut, lines and columns count from the new start, but byteOffset still counts from
    // the start of the file: the end of "st" is 6 + 2 = 8.
    EXPECT_EQ(text.byteOffset({1, 1}), 6);
    EXPECT_EQ(text.byteOffset({3, 1}), 8);

    // Cut in the middle of line 2 (now "second line").
    const TextPosition cut2{7, 2};
    // "st", its CR LF and "second", counted from the current start, not from the start of the
    // file. The next start is 6 + 10 = 16.
    EXPECT_EQ(text.bytesBefore(cut2), 2 + 2 + 6);
    text.cutBefore(cut2);
    EXPECT_EQ(text.lineCount(), 3);
    EXPECT_EQ(text.lineText(1), " line");
    EXPECT_EQ(text.lineText(2), "third");
    EXPECT_FALSE(text.textIsEmpty());

    // Cut everything that is left: one empty line remains.
    const TextPosition end{1, 3};
    // " line" and "third" with their breaks are the last 14 bytes: 16 + 14 = 30.
    EXPECT_EQ(text.startOffset() + text.bytesBefore(end), file.size());
    text.cutBefore(end);
    EXPECT_EQ(text.lineCount(), 1);
    EXPECT_TRUE(text.textIsEmpty());
    EXPECT_EQ(text.startOffset(), file.size());
}

TEST(LargeText, TextBetweenJoinsLinesWithCrLf)
{
    const LargeText text = textOf(bytes("ab\ncd\nef"));
    // The end position is exclusive: {2, 3} takes one character of "ef".
    EXPECT_EQ(text.textBetween({1, 1}, {2, 3}), "ab\r\ncd\r\ne");
    EXPECT_EQ(text.textBetween({2, 2}, {1, 1}), "ab\r\nc");
    // A column right of the line's end stops at the end and adds no break.
    EXPECT_EQ(text.textBetween({2, 1}, {9, 1}), "b");
    EXPECT_EQ(text.lineText(2, 1), "c");
}

TEST(LargeText, LoadingAFileAndFailingToOpenOne)
{
    corvane::test::TempFolder dir;
    LargeText text;
    const QByteArray file = corvane::test::patternBytes(3 << 20, 5) + "\r\nlast";
    text.loadFromFile(dir.write("big.bin", file));
    const LargeText same = textOf(file);
    ASSERT_EQ(text.lineCount(), same.lineCount());
    for (int64_t l = 1; l <= text.lineCount(); ++l)
        ASSERT_EQ(text.byteOffset({1, l}), same.byteOffset({1, l}));
    EXPECT_EQ(text.fileSize(), file.size());

    const QString missing = dir.file("missing.txt");
    try {
        text.loadFromFile(missing);
        ADD_FAILURE() << "no error";
    } catch (const corvane::Error &e) {
        EXPECT_TRUE(e.message().startsWith("Cannot open file \"" + missing + "\". ")) << e.message().toStdString();
    }
    // The failed load must leave the earlier text in place, which its known last line shows.
    EXPECT_EQ(text.lineCount(), same.lineCount());
    EXPECT_EQ(text.lineText(text.lineCount()), "last");

    text.loadFromFile(dir.write("empty.txt", ""));
    // Unlike a text cut down to nothing, which keeps one empty line, an empty file has no lines.
    EXPECT_EQ(text.lineCount(), 0);
    EXPECT_TRUE(text.textIsEmpty());
    EXPECT_EQ(text.byteOffset({5, 5}), 0);
}

TEST(LargeText, AFileShortenedBehindItsBackReadsAsZerosInsteadOfEndingTheProgram)
{
    // Windows refuses to shorten a file while it is mapped (the Windows
    // file tests check that refusal).
    if (corvane::kWindowsBuild)
        GTEST_SKIP() << "a mapped file cannot be shortened on Windows";
    corvane::test::TempFolder dir;
    QByteArray file;
    for (int i = 0; i < 4000; ++i)
        file += "line of text\n";
    const QString path = dir.write("shrinking.txt", file);
    LargeText text;
    text.loadFromFile(path);
    ASSERT_EQ(text.lineCount(), 4001);
    ASSERT_TRUE(QFile::resize(path, 100));
    EXPECT_EQ(text.lineText(1), "line of text");
    // The line's text and its break are gone: thirteen zeros.
    EXPECT_EQ(text.lineText(3999), QString(13, QChar(0)));
    // The line's start is still the one found at loading, and each zero counts as one byte, so
    // column 5 is 51974 + 4 = 51978.
    EXPECT_EQ(text.byteOffset({5, 3999}), 3998 * 13 + 4);
}
