// The text model: reading bytes into lines, saving lines into bytes, and the
// position arithmetic on a line list.
#include "support/temp_files.h"
#include "textcore/positions.h"
#include "textcore/textfile.h"

#include "platform/error.h"

#include <gtest/gtest.h>
#include <functional>

using corvane::AnsiCodePage;
using corvane::LineBreakKind;
using corvane::SaveEncoding;
using corvane::TextPosition;

namespace {

// The size counts the bytes, without the literal's closing NUL, so NULs inside UTF-16 data are
// kept. It must not exceed the literal's own storage.
QByteArray bytes(const char *data, int size) { return QByteArray(data, size); }
// N includes the closing NUL, hence N - 1: "abc" has N = 4 and gives three bytes. The length comes
// from the array type, so a NUL inside the literal does not cut it short.
template <int N> QByteArray bytes(const char (&data)[N]) { return QByteArray(data, N - 1); }

// Builds a string from raw UTF-16 units without decoding, so the expected text does not depend on
// the conversions under test.
QString units(std::initializer_list<char16_t> list)
{
    QString s;
    // Units go in one by one and surrogates are not checked: 0xD83D, 0xDE00 become the two halves
    // of U+1F600.
    for (char16_t u : list)
        s.append(QChar(u));
    return s;
}

} // namespace

TEST(ReadingRule, MarksBreaksAndFinalEmptyLine)
{
    const QString fffd(QChar(0xFFFD));
    const struct {
        const char *what;
        QByteArray file;
        // Lines come without their breaks. A break at the end leaves a last empty line, so
        // "abc\r\n" gives two lines, while an empty file gives none.
        QStringList lines;
        // The encoding follows the mark alone: without one it is Ansi, even where the bytes are
        // valid UTF-8.
        SaveEncoding encoding;
        // One kind stands for the whole file. In these rows a single U+2028 makes it
        // LineSeparator, breaks that are all LF or all CR give that kind, and a mixture of CR and
        // LF, or no break, gives CrLf.
        LineBreakKind kind;
        // The default lets rows leave the code page out. Only rows without a mark whose bytes are
        // not valid UTF-8 override it; a marked file keeps Utf8 even with invalid bytes in it.
        AnsiCodePage codePage = AnsiCodePage::Utf8;
    } cases[] = {
        {"empty file", bytes(""), {}, SaveEncoding::Ansi, LineBreakKind::CrLf},
        {"CR LF at the end", bytes("abc\r\n"), {"abc", ""}, SaveEncoding::Ansi, LineBreakKind::CrLf},
        {"no break", bytes("abc"), {"abc"}, SaveEncoding::Ansi, LineBreakKind::CrLf},
        {"LF CR is two breaks", bytes("a\n\rb"), {"a", "", "b"}, SaveEncoding::Ansi, LineBreakKind::CrLf},
        {"LF only", bytes("a\nb\n"), {"a", "b", ""}, SaveEncoding::Ansi, LineBreakKind::Lf},
        {"CR only", bytes("a\rb"), {"a", "b"}, SaveEncoding::Ansi, LineBreakKind::Cr},
        {"CR CR LF", bytes("a\r\r\nb"), {"a", "", "b"}, SaveEncoding::Ansi, LineBreakKind::CrLf},
        {"U+2028", bytes("a\xE2\x80\xA8" "b"), {"a", "b"}, SaveEncoding::Ansi, LineBreakKind::LineSeparator},
        {"U+2028 CR LF is one break", bytes("a\xE2\x80\xA8\r\nb"), {"a", "b"}, SaveEncoding::Ansi,
         LineBreakKind::LineSeparator},
        {"CR U+2028 is two breaks", bytes("a\r\xE2\x80\xA8" "b"), {"a", "", "b"}, SaveEncoding::Ansi,
         LineBreakKind::LineSeparator},
        {"NUL stays in its line", bytes("a\0b", 3), {QString(QStringLiteral("a")) + QChar(0) + "b"},
         SaveEncoding::Ansi, LineBreakKind::CrLf},
        {"UTF-8 with mark", bytes("\xEF\xBB\xBFh\xC3\xA9\r\n"), {QString::fromUtf8("h\xC3\xA9"), ""},
         SaveEncoding::Utf8, LineBreakKind::CrLf},
        {"mark only", bytes("\xEF\xBB\xBF"), {}, SaveEncoding::Utf8, LineBreakKind::CrLf},
        {"8-bit code page is UTF-8", bytes("h\xC3\xA9"), {QString::fromUtf8("h\xC3\xA9")}, SaveEncoding::Ansi,
         LineBreakKind::CrLf},
        {"supplementary character", bytes("\xF0\x9F\x98\x80"), {units({0xD83D, 0xDE00})}, SaveEncoding::Ansi,
         LineBreakKind::CrLf},
        // After a UTF-8 mark, each byte that starts no valid sequence is its
        // Windows-1252 character, as in a file without a mark.
        {"UTF-8 after a mark: invalid bytes one by one", bytes("\xEF\xBB\xBF" "a\xFF\xC3" "b"),
         {units({'a', 0xFF, 0xC3, 'b'})}, SaveEncoding::Utf8, LineBreakKind::CrLf},
        {"UTF-8 after a mark: valid characters beside an invalid byte",
         bytes("\xEF\xBB\xBF" "caf\xE9 \xC3\xA9\x80\xE2\x80\xA8\x9D"),
         {units({'c', 'a', 'f', 0xE9, ' ', 0xE9, 0x20AC}), units({0x9D})}, SaveEncoding::Utf8,
         LineBreakKind::LineSeparator},
        // Without a mark, bytes that are not all valid UTF-8 are Windows-1252.
        {"invalid bytes, one character each", bytes("a\xFF\xC3" "b"), {units({'a', 0xFF, 0xC3, 'b'})},
         SaveEncoding::Ansi, LineBreakKind::CrLf, AnsiCodePage::Windows1252},
        {"truncated sequence", bytes("\xE2\x80"), {units({0xE2, 0x20AC})}, SaveEncoding::Ansi, LineBreakKind::CrLf,
         AnsiCodePage::Windows1252},
        {"overlong form", bytes("\xC0\x80"), {units({0xC0, 0x20AC})}, SaveEncoding::Ansi, LineBreakKind::CrLf,
         AnsiCodePage::Windows1252},
        {"encoded surrogate", bytes("\xED\xA0\x80"), {units({0xED, 0xA0, 0x20AC})}, SaveEncoding::Ansi,
         LineBreakKind::CrLf, AnsiCodePage::Windows1252},
        {"short of a UTF-8 mark", bytes("\xEF\xBB"), {units({0xEF, 0xBB})}, SaveEncoding::Ansi, LineBreakKind::CrLf,
         AnsiCodePage::Windows1252},
        {"Latin-1 letters", bytes("caf\xE9\r\n\xC4rger"), {QString::fromUtf8("caf\xC3\xA9"), QString::fromUtf8("\xC3\x84rger")},
         SaveEncoding::Ansi, LineBreakKind::CrLf, AnsiCodePage::Windows1252},
        {"the bytes of U+2028 are three characters in Windows-1252", bytes("a\xE2\x80\xA8" "b\xE9"),
         {units({'a', 0xE2, 0x20AC, 0xA8, 'b', 0xE9})}, SaveEncoding::Ansi, LineBreakKind::CrLf,
         AnsiCodePage::Windows1252},
        {"... and a CR LF after them still breaks", bytes("a\xE2\x80\xA8\r\n\xE9"),
         {units({'a', 0xE2, 0x20AC, 0xA8}), units({0xE9})}, SaveEncoding::Ansi, LineBreakKind::CrLf,
         AnsiCodePage::Windows1252},
        {"UTF-16 LE", bytes("\xFF\xFEx\0\r\0\n\0y\0", 10), {"x", "y"}, SaveEncoding::Utf16LE, LineBreakKind::CrLf},
        {"UTF-16 BE", bytes("\xFE\xFF\0x\0\n", 6), {"x", ""}, SaveEncoding::Utf16BE, LineBreakKind::Lf},
        {"UTF-16 LE U+2028", bytes("\xFF\xFEx\0\x28\x20y\0", 8), {"x", "y"}, SaveEncoding::Utf16LE,
         LineBreakKind::LineSeparator},
        {"UTF-16 odd last byte", bytes("\xFF\xFEx\0z", 5), {"x" + fffd}, SaveEncoding::Utf16LE, LineBreakKind::CrLf},
    };
    for (const auto &c : cases) {
        const corvane::TextLines read = corvane::readTextLines(c.file);
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the row's
        // text tells which one failed.
        EXPECT_EQ(read.lines, c.lines) << c.what;
        EXPECT_EQ(read.encoding, c.encoding) << c.what;
        EXPECT_EQ(read.lineBreak, c.kind) << c.what;
        // The encoding cannot tell these apart: "h\xC3\xA9" and "caf\xE9" both read as Ansi, and
        // only the code page says how to turn the characters back into bytes.
        EXPECT_EQ(read.codePage, c.codePage) << c.what;
    }
}

// Saving gets everything reading returned: lines, encoding, break kind and code page. Byte-exact
// results need files with one kind of break: "a\n\rb" and "a\r\r\nb" read to identical results in
// the table above, so they cannot both come back.
TEST(SavingRule, FilesReadAndSavedUnchangedAreByteExact)
{
    // A new row must keep to a single kind of break. A break at the end survives through the last
    // empty line: "a\nb\n" is held as "a", "b", "".
    const QByteArray files[] = {
        bytes("line one\r\nline two\r\n"),
        bytes("a\nb\n"),
        bytes("a\rb"),
        bytes("\xEF\xBB\xBFh\xC3\xA9\r\nx"),
        bytes("\xFF\xFEx\0\n\0y\0", 8),
        bytes("\xFE\xFF\0x\0\r\0\n\0y", 10),
        bytes("a\xE2\x80\xA8" "b"),
        bytes("caf\xC3\xA9\r\n"),
        // Windows-1252: every byte, the five it leaves undefined included.
        bytes("caf\xE9\r\n\xC4rger \x80\x81\x8D\x8F\x90\x9D\x9F\xFF\r\n"),
        bytes("\xE2\x80\xA8\xE9\n"),
    };
    for (const QByteArray &file : files) {
        const corvane::TextLines read = corvane::readTextLines(file);
        // Shown as hex because the UTF-16 rows hold NULs, which would end a plain C string early.
        EXPECT_EQ(corvane::encodeTextLines(read.lines, read.encoding, read.lineBreak, read.codePage), file)
            << file.toHex().constData();
    }
}

// Positions are {column, line}, both counted from 1; character indexes count from 0, and each line
// break takes two.
TEST(Positions, CharacterIndexAndBack)
{
    const QStringList abcThenEmpty{"abc", ""};
    EXPECT_EQ(corvane::endOfText(abcThenEmpty), (TextPosition{1, 2}));
    // Three letters and two for the break: 3 + 2 = 5.
    EXPECT_EQ(corvane::charIndexOf(abcThenEmpty, {1, 2}), 5);
    EXPECT_EQ(corvane::endOfText({"abc"}), (TextPosition{4, 1}));
    EXPECT_EQ(corvane::charIndexOf({"abc"}, {4, 1}), 3);
    // A list without lines still has an end, {1, 1}, the same as the start of a text.
    EXPECT_EQ(corvane::endOfText({}), (TextPosition{1, 1}));
    EXPECT_EQ(corvane::charIndexOf({}, {1, 1}), 0);

    const QStringList twoLines{"abc", "defgh"};
    EXPECT_EQ(corvane::charIndexOf(twoLines, {10, 1}), 9); // right of the end counts in full
    // Index 9 came from {10, 1} above but maps back to {5, 2}, since 5 + 4 = 9: the way back does
    // not restore a position right of a line's end.
    EXPECT_EQ(corvane::positionOfCharIndex(twoLines, 9), (TextPosition{5, 2}));
    EXPECT_EQ(corvane::positionOfCharIndex(twoLines, 0), (TextPosition{1, 1}));
    EXPECT_EQ(corvane::positionOfCharIndex(twoLines, 4), (TextPosition{5, 1})); // on the LF of the break
    // The text is 3 + 2 + 5 = 10 long, so 12 lands at the start of a line after the last one.
    EXPECT_EQ(corvane::positionOfCharIndex(twoLines, 12), (TextPosition{1, 3})); // past the text
    EXPECT_EQ(corvane::charIndexOf(twoLines, {2, 9}), 6); // a line past the last counts as the last
}

TEST(Positions, CaretAndSelectionRules)
{
    const QStringList lines{"abc", "defgh"};
    // With neither option set, the caret stops just after the line's last character: column 10 on
    // "abc" becomes 4.
    const corvane::CaretOptions plain{};
    // The first option lets the caret stand right of the line's end, but only up to column 1025 in
    // the table below.
    const corvane::CaretOptions pastEol{true, false};
    // With the second option set as well, that limit is gone and column 2000 stays.
    const corvane::CaretOptions pastEolWrapped{true, true};
    const struct {
        TextPosition in;
        corvane::CaretOptions options;
        TextPosition caret;
        // A selection end stops at the line's end whatever the options, so it can differ from the
        // caret for the same input.
        TextPosition selection;
    } cases[] = {
        {{0, 0}, plain, {1, 1}, {1, 1}},
        {{10, 1}, plain, {4, 1}, {4, 1}},
        {{10, 1}, pastEol, {10, 1}, {4, 1}},
        {{2000, 2}, pastEol, {1025, 2}, {6, 2}},
        {{2000, 2}, pastEolWrapped, {2000, 2}, {6, 2}},
        {{3, 7}, plain, {3, 2}, {3, 2}},
        {{5, 1}, pastEol, {5, 1}, {4, 1}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(corvane::applyCaretRule(lines, c.in, c.options), c.caret) << c.in.column << "," << c.in.line;
        EXPECT_EQ(corvane::applySelectionRule(lines, c.in, c.options), c.selection) << c.in.column << "," << c.in.line;
    }
    EXPECT_EQ(corvane::applyCaretRule(QStringList{}, {7, 3}, plain), (TextPosition{1, 1}));
    // Without lines the line number still becomes 1, but the column 7 is kept, as past the end of
    // any line.
    EXPECT_EQ(corvane::applyCaretRule(QStringList{}, {7, 3}, pastEol), (TextPosition{7, 1}));
    EXPECT_EQ(corvane::applySelectionRule(QStringList{}, {7, 3}, pastEol), (TextPosition{1, 1}));
}
