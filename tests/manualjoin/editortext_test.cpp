// A file read for the editable view: the text must be exactly the lines that
// the reading rule gives, joined by CR LF in UTF-8, whatever the encoding,
// the breaks and the bytes of the file.
#include "manualjoin/editorencoding.h"
#include "manualjoin/editortext.h"
#include "support/error_text.h"
#include "support/temp_files.h"
#include "textcore/textfile.h"

#include <gtest/gtest.h>
#include <random>

using corvane::EditorText;
using corvane::LineBreakKind;
using corvane::SaveEncoding;

namespace {

// The array length includes the literal's closing zero, hence N - 1. Taking the length from the
// type keeps embedded zeros: "a\0b\r\n\0" gives six bytes, where a conversion from a plain char
// pointer would stop after the first.
template <int N> QByteArray bytes(const char (&data)[N]) { return QByteArray(data, N - 1); }

// Every byte value once, from the last to the first: Windows-1252 text that
// ends in characters of one byte each.
QByteArray everyByte()
{
    QByteArray all;
    // The counter is an int because it has to reach -1 to end the loop; an unsigned byte would
    // wrap from 0 to 255.
    for (int byte = 255; byte >= 0; --byte)
        all += char(byte);
    return all;
}

// What the view must receive for a file: the reading rule's lines joined by
// CR LF, in the component's form.
QByteArray expectedBytes(const corvane::TextLines &read)
{
    // Joining puts a break between lines and none after the last, so a break at the end of the
    // file shows only if the reading rule returns a further, empty line.
    return corvane::editorBytesOf(read.lines.join(QStringLiteral("\r\n")));
}

// Reads the same bytes in two ways, through readTextLines and straight into the view's form, and
// compares text, line count, encoding and kind of break. A change to the reading rule must
// therefore be made in both readers.
void expectSameAsReadingRule(const QByteArray &file, const std::string &what)
{
    const corvane::TextLines read = corvane::readTextLines(file);
    const EditorText text = EditorText::fromFileBytes(file);
    EXPECT_EQ(text.bytes(), expectedBytes(read)) << what;
    EXPECT_EQ(text.count(), read.lines.size()) << what;
    EXPECT_EQ(text.saveEncoding(), read.encoding) << what;
    EXPECT_EQ(text.lineBreak(), read.lineBreak) << what;
}

} // namespace

TEST(EditorText, ReadsAsTheReadingRuleDoes)
{
    // The rows put a break, a mark or a broken sequence at the places where a reader has to look
    // ahead or back: at the very end, right after a mark, or next to another break.
    const struct {
        const char *what;
        QByteArray file;
    } cases[] = {
        {"empty file", bytes("")},
        {"UTF-8 mark only", bytes("\xEF\xBB\xBF")},
        {"UTF-16 LE mark only", bytes("\xFF\xFE")},
        {"UTF-16 BE mark only", bytes("\xFE\xFF")},
        {"CR LF", bytes("one\r\ntwo")},
        {"CR LF at the end", bytes("one\r\ntwo\r\n")},
        {"LF only", bytes("a\nb\n")},
        {"CR only", bytes("a\rb\r")},
        {"LF CR is two breaks", bytes("a\n\rb")},
        {"CR CR LF", bytes("a\r\r\nb")},
        {"only breaks", bytes("\r\n\n\r")},
        {"U+2028", bytes("a\xE2\x80\xA8" "b")},
        {"U+2028 CR LF is one break", bytes("a\xE2\x80\xA8\r\nb")},
        {"CR U+2028 is two breaks", bytes("a\r\xE2\x80\xA8" "b")},
        {"U+2028 at the end", bytes("a\xE2\x80\xA8")},
        {"other E2 sequences are no break", bytes("\xE2\x82\xAC\r\n\xE2\x80\xA9")},
        {"NUL stays in its line", bytes("a\0b\r\n\0")},
        {"non-BMP character", bytes("\xF0\x9F\x98\x80\n")},
        {"UTF-8 with mark", bytes("\xEF\xBB\xBFh\xC3\xA9\rx")},
        {"invalid bytes without mark", bytes("a\xFF\xC3\r\nb\x80\n\xE9t\xE9")},
        {"every byte without mark", everyByte()},
        {"every byte without mark, ending in a character of three bytes", everyByte() + "\x80"},
        {"truncated sequence at the end", bytes("ok\n\xE2\x80")},
        {"invalid bytes after a UTF-8 mark", bytes("\xEF\xBB\xBF" "a\xFF\r\nb")},
        {"short of a UTF-8 mark", bytes("\xEF\xBB")},
        {"UTF-16 LE with every break", bytes("\xFF\xFEx\0\r\0\n\0y\0\n\0\x28\x20z\0\r\0")},
        {"UTF-16 BE", bytes("\xFE\xFF\0x\0\n\0\xE9")},
        {"UTF-16 non-BMP", bytes("\xFF\xFE\x3D\xD8\x00\xDE\r\0")},
        {"UTF-16 odd last byte", bytes("\xFF\xFEx\0z")},
    };
    for (const auto &c : cases) {
        expectSameAsReadingRule(c.file, c.what);
        // The byte comparison does not go through lines(), so decoding the stored text back into
        // lines is checked separately here.
        EXPECT_EQ(EditorText::fromFileBytes(c.file).lines(), corvane::readTextLines(c.file).lines) << c.what;
    }
}

TEST(EditorText, LoneSurrogatesAndInvalidBytesAfterAUtf8MarkKeepTheirUnits)
{
    // Invalid bytes after a UTF-8 mark are read one at a time as Windows-1252 while valid
    // sequences beside them stay whole: 80 becomes the euro sign, E2 82 AC, and FF becomes C3 BF.
    // In the last row CR and U+2028 are two breaks, which leaves an empty line between them.
    const struct {
        const char *what;
        QByteArray file;
        QByteArray text; // in the component's bytes
        QStringList lines;
    } cases[] = {
        // A high surrogate with no low one after it, then a lone low
        // surrogate: each in the three bytes of its value.
        {"lone surrogates", bytes("\xFF\xFE\x3D\xD8x\0\n\0\x00\xDE"), bytes("\xED\xA0\xBDx\r\n\xED\xB8\x80"),
         {QString(QChar(0xD83D)) + "x", QString(QChar(0xDE00))}},
        {"lone surrogate in UTF-16 BE", bytes("\xFE\xFF\0A\xDB\xFF\0B"), bytes("A\xED\xAF\xBF" "B"),
         {QString("A") + QChar(0xDBFF) + "B"}},
        {"UTF-8 mark and an invalid byte", bytes("\xEF\xBB\xBF" "caf\xE9"), bytes("caf\xC3\xA9"),
         {QString::fromUtf8("caf\xC3\xA9")}},
        {"invalid bytes beside valid characters and breaks", bytes("\xEF\xBB\xBF\x80\xC3\xA9\r\xE2\x80\xA8\x9D\xFF"),
         bytes("\xE2\x82\xAC\xC3\xA9\r\n\r\n\xC2\x9D\xC3\xBF"),
         {QString::fromUtf8("\xE2\x82\xAC\xC3\xA9"), QString(), QString::fromUtf8("\xC2\x9D\xC3\xBF")}},
    };
    for (const auto &c : cases) {
        expectSameAsReadingRule(c.file, c.what);
        const EditorText text = EditorText::fromFileBytes(c.file);
        EXPECT_EQ(text.bytes(), c.text) << c.what;
        EXPECT_EQ(text.lines(), c.lines) << c.what;
    }
}

TEST(EditorText, TheMeasureIsWhatTheTextTakesAndTellsOfNul)
{
    // The measure counts the resulting text, not the file. "a\0b\nc" has five bytes but measures
    // six, because its LF grows to CR LF. For UTF-16 a zero byte is not yet a NUL: 00 01 is
    // U+0100, so the row without U+0000 expects false.
    const struct {
        const char *what;
        QByteArray file;
        bool holdsNul;
    } cases[] = {
        {"empty", bytes(""), false},
        {"CR LF text", bytes("ab\r\ncd\r\n"), false},
        {"LF text with NUL", bytes("a\0b\nc"), true},
        {"UTF-8 after a mark with a break of U+2028", bytes("\xEF\xBB\xBF" "a\xE2\x80\xA8" "b"), false},
        {"Windows-1252 with NUL", bytes("\xE9\0\r"), true},
        {"UTF-16 with U+0000", bytes("\xFF\xFE" "a\0\0\0"), true},
        {"UTF-16 without it", bytes("\xFF\xFE" "a\0\n\0\0\x01"), false},
        {"invalid UTF-8 after a mark with NUL", bytes("\xEF\xBB\xBF\xFF\0"), true},
    };
    for (const auto &c : cases) {
        corvane::EditorTextReader reader(c.file);
        // The measure is taken first and the text made afterwards from the same reader, so
        // measuring must not use up or alter what make() reads.
        const corvane::EditorTextReader::Measure measure = reader.measure();
        const EditorText text = reader.make();
        EXPECT_EQ(measure.bytes, text.bytes().size()) << c.what;
        EXPECT_EQ(measure.lines, text.count()) << c.what;
        EXPECT_EQ(measure.holdsNul, c.holdsNul) << c.what;
        EXPECT_EQ(text.bytes(), expectedBytes(corvane::readTextLines(c.file))) << c.what;
    }
}

TEST(EditorText, RandomFilesReadAsTheReadingRuleDoes)
{
    // Pieces that make breaks, sequences valid and broken, and NUL; with and
    // without each mark.
    const QByteArray pieces[] = {
        "a", "bc ", "\r", "\n", "\r\n", QByteArray("\0", 1), "\xE2\x80\xA8", "\xE2\x80", "\xE2",
        "\xC3\xA9", "\xC3", "\xF0\x9F\x98\x80", "\xFF", "\x80", "\xE9", "\x28\x20", "\x3D\xD8",
    };
    const QByteArray marks[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
    // The seed is fixed, so the same 3000 files come up on each run.
    std::mt19937 random(20261216);
    for (int round = 0; round < 3000; ++round) {
        QByteArray file = marks[random() % 4];
        const int count = int(random() % 12);
        for (int i = 0; i < count; ++i)
            file += pieces[random() % std::size(pieces)];
        // The file's bytes in hex serve as the message, since random bytes would be unreadable as
        // text.
        expectSameAsReadingRule(file, file.toHex(' ').toStdString());
        // Stops at the first bad file, whose hex dump is enough to repeat the case, instead of
        // flooding the output.
        if (HasFailure())
            break;
    }
}

TEST(EditorText, LinesComeFromTheIndex)
{
    const EditorText text = EditorText::fromFileBytes(bytes("first\nsecond \xC3\xA9\r\n\r\nlast"));
    EXPECT_EQ(text.count(), 4);
    EXPECT_EQ(text.line(1), QStringLiteral("first"));
    EXPECT_EQ(text.line(2), QString::fromUtf8("second \xC3\xA9"));
    EXPECT_EQ(text.line(3), QString());
    EXPECT_EQ(text.line(4), QStringLiteral("last"));
    EXPECT_EQ(text.line(0), QString());
    EXPECT_EQ(text.line(5), QString());
    EXPECT_EQ(text.bytes(), QByteArray("first\r\nsecond \xC3\xA9\r\n\r\nlast"));
}

TEST(EditorText, FailedLoadKeepsTheTextAndClearKeepsTheSettings)
{
    corvane::test::TempFolder dir;
    EditorText text;
    text.loadFromFile(dir.write("a.txt", "\xEF\xBB\xBF" "one\ntwo"));
    EXPECT_EQ(text.lines(), (QStringList{"one", "two"}));

    const QString missing = dir.file("missing.txt");
    // Only the start of the message is compared, because a reason follows it that is not fixed
    // here.
    EXPECT_TRUE(corvane::test::errorOf([&] { text.loadFromFile(missing); })
                    .startsWith("Cannot open file \"" + missing + "\". "));
    EXPECT_EQ(text.lines(), (QStringList{"one", "two"}));

    text.clear();
    EXPECT_EQ(text.count(), 0);
    EXPECT_TRUE(text.bytes().isEmpty());
    // The encoding and the break kind are still those of a.txt, which had a UTF-8 mark and a lone
    // LF; clearing drops the text and not how it would be saved.
    EXPECT_EQ(text.saveEncoding(), SaveEncoding::Utf8);
    EXPECT_EQ(text.lineBreak(), LineBreakKind::Lf);
}
