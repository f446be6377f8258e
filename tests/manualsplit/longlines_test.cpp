// Lines far longer than a screen: the large-file text's lengths, byte offsets
// and units, and the rows of its lines wrapped at a width, against plain
// references that walk every character from the line's start; and the
// reading pass's UTF-8 check and notes of units.
#include "manualsplit/largetext.h"
#include "manualsplit/textlayout.h"
#include "manualsplit/wrappedlines.h"
#include "textcore/linebreakscanner.h"
#include "textcore/textencoding.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <random>

using corvane::LargeText;
using corvane::SaveEncoding;
using corvane::TextPosition;

namespace {

enum class Kind { Utf8, Utf8WithMark, Utf8WithInvalidBytes, Windows1252, Utf16LE };

const char *nameOf(Kind kind)
{
    switch (kind) {
    case Kind::Utf8: return "UTF-8";
    case Kind::Utf8WithMark: return "UTF-8 after a mark";
    case Kind::Utf8WithInvalidBytes: return "UTF-8 after a mark with invalid bytes";
    case Kind::Windows1252: return "Windows-1252";
    case Kind::Utf16LE: return "UTF-16 LE";
    }
    return "";
}

// One character of a line as the reference sees it: its bytes and units.
struct Character {
    int bytes;
    int units;
};

// A line of random characters, letters and blanks mostly, with tabs and
// characters of two, three and four bytes; `invalid` adds bytes that start no
// valid UTF-8 sequence.
QString randomUnits(std::mt19937 &random, int64_t units)
{
    static const QStringList pool{"a", "b", "c", "x", "y", " ", " ", " ", "\t", "\u00E9", "\u20AC", "\u4E2D", "e\u0301",
                                  QString::fromUtf8("\xF0\x9F\x98\x80")};
    QString text;
    while (text.size() < units)
        text += pool[int(random() % pool.size())];
    return text;
}

struct Line {
    QByteArray bytes;
    std::vector<Character> characters;
    QString units;
};

Line encodeLine(const QString &text, Kind kind, std::mt19937 &random)
{
    Line line;
    for (qsizetype i = 0; i < text.size();) {
        const QString character = text.mid(i, text[i].isHighSurrogate() ? 2 : 1);
        i += character.size();
        QByteArray bytes;
        switch (kind) {
        case Kind::Utf16LE:
            for (QChar c : character)
                bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
            break;
        case Kind::Windows1252:
            bytes = corvane::encodeWindows1252(character);
            break;
        default:
            bytes = character.toUtf8();
        }
        // A position between the two units of a pair is at the pair's start,
        // in every encoding; one before a combining mark at its letter's.
        const bool joins = character.front().isMark() && !line.units.isEmpty() && !line.units.endsWith('\t');
        if (joins) {
            line.characters.back().bytes += int(bytes.size());
            line.characters.back().units += int(character.size());
        } else {
            line.characters.push_back({int(bytes.size()), int(character.size())});
        }
        line.bytes += bytes;
        line.units += character;
        if (kind == Kind::Utf8WithInvalidBytes && random() % 500 == 0) {
            line.bytes += "\xFF";
            line.units += QChar(0xFF); // its Windows-1252 character
            line.characters.push_back({1, 1});
        }
    }
    return line;
}

// Where the first `units` units of a line end in its bytes, and how many
// units that is: from the line's start, character by character (inside a
// character of two units: at its start).
struct Place {
    int64_t bytes = 0;
    int64_t units = 0;
};
Place referencePlace(const Line &line, int64_t units)
{
    Place place;
    for (const Character &c : line.characters) {
        if (place.units + c.units > units)
            break;
        place.bytes += c.bytes;
        place.units += c.units;
    }
    return place;
}
int64_t referenceOffset(const Line &line, int64_t units) { return referencePlace(line, units).bytes; }

// Windows-1252 can hold only some of the characters: its lines use those.
QString fitFor(Kind kind, const QString &text)
{
    if (kind != Kind::Windows1252)
        return text;
    QString fitted;
    for (QChar c : text)
        fitted += (c.unicode() < 0x100 || c.unicode() == 0x20AC) ? c : QChar(u'z');
    return fitted;
}

struct LongFile {
    QByteArray bytes;
    std::vector<Line> lines;
    int64_t markLength = 0;
};

// Lines of the given lengths in units, CR LF between them.
LongFile longFile(Kind kind, const std::vector<int64_t> &lengths, std::mt19937 &random)
{
    LongFile file;
    const QByteArray mark = kind == Kind::Utf16LE                                                ? QByteArray("\xFF\xFE")
                            : kind == Kind::Utf8WithMark || kind == Kind::Utf8WithInvalidBytes ? QByteArray("\xEF\xBB\xBF")
                                                                                                : QByteArray();
    file.bytes = mark;
    file.markLength = mark.size();
    for (size_t i = 0; i < lengths.size(); ++i) {
        if (i > 0)
            file.bytes += kind == Kind::Utf16LE ? QByteArray("\r\0\n\0", 4) : QByteArray("\r\n");
        QString units = fitFor(kind, randomUnits(random, lengths[i]));
        if (kind == Kind::Windows1252 && i + 1 == lengths.size())
            units += QChar(0x81); // not UTF-8, whatever the letters
        file.lines.push_back(encodeLine(units, kind, random));
        file.bytes += file.lines.back().bytes;
    }
    return file;
}

class LongLines : public ::testing::TestWithParam<Kind> {};

} // namespace

TEST_P(LongLines, LengthsOffsetsAndUnitsMatchAWalkFromTheLinesStart)
{
    const Kind kind = GetParam();
    std::mt19937 random(unsigned(kind) + 1);
    // A short line, two long ones (one made of pieces of every kind).
    const LongFile file = longFile(kind, {40, 300000, 90000}, random);
    LargeText text;
    text.loadFromBytes(file.bytes);
    ASSERT_EQ(text.lineCount(), int64_t(file.lines.size()));

    int64_t lineStart = file.markLength;
    for (int64_t l = 1; l <= text.lineCount(); ++l) {
        const Line &line = file.lines[size_t(l - 1)];
        SCOPED_TRACE(testing::Message() << nameOf(kind) << ", line " << l);
        ASSERT_EQ(text.lineLength(l), line.units.size());
        ASSERT_EQ(text.lineLengthUpTo(l, 17), std::min<int64_t>(17, line.units.size()));
        std::vector<int64_t> columns{1, 2, line.units.size(), line.units.size() + 1, line.units.size() + 9};
        for (int i = 0; i < 200; ++i)
            columns.push_back(1 + int64_t(random() % uint64_t(line.units.size() + 1)));
        for (int64_t c : columns) {
            const int64_t units = std::min<int64_t>(c - 1, line.units.size());
            // The text's first character begins before the mark, also for a
            // position inside it.
            const int64_t offset = referenceOffset(line, units);
            const int64_t expected = (l == 1 && offset == 0) ? 0 : lineStart + offset;
            ASSERT_EQ(text.byteOffset({c, l}), expected) << "column " << c;
            ASSERT_EQ(text.lineUnits(l, c - 1, 50), line.units.mid(c - 1, 50)) << "column " << c;
        }
        lineStart += line.bytes.size() + (kind == Kind::Utf16LE ? 4 : 2);
    }

    // Cut deep into the second line: what is left of it starts the text.
    const Line &second = file.lines[1];
    const Place cut = referencePlace(second, second.units.size() * 2 / 3);
    text.cutBefore({cut.units + 1, 2});
    const int64_t cutColumn = cut.units + 1;
    const QString rest = second.units.mid(cut.units);
    EXPECT_EQ(text.lineLength(1), rest.size());
    const int64_t secondStart = file.markLength + file.lines[0].bytes.size() + (kind == Kind::Utf16LE ? 4 : 2);
    EXPECT_EQ(text.startOffset(), secondStart + cut.bytes);
    for (int i = 0; i < 100; ++i) {
        const int64_t c = 2 + int64_t(random() % uint64_t(rest.size() + 1));
        const int64_t expected = secondStart + referenceOffset(second, std::min<int64_t>(cutColumn - 1 + c - 1,
                                                                                          second.units.size()));
        ASSERT_EQ(text.byteOffset({c, 1}), expected) << "column " << c << " after the cut";
        ASSERT_EQ(text.lineUnits(1, c - 1, 30), rest.mid(c - 1, 30));
    }
}

TEST_P(LongLines, WrappedRowsMatchALayoutFromTheLinesStart)
{
    const Kind kind = GetParam();
    std::mt19937 random(unsigned(kind) + 11);
    const LongFile file = longFile(kind, {120000, 7, 0, 70000}, random);
    LargeText text;
    text.loadFromBytes(file.bytes);
    corvane::WrappedLines wrapped(text);
    for (int64_t width : {1, 7, 80, 333}) {
        wrapped.reset(width);
        for (int64_t l = 1; l <= text.lineCount(); ++l) {
            SCOPED_TRACE(testing::Message() << nameOf(kind) << ", width " << width << ", line " << l);
            const QString &units = file.lines[size_t(l - 1)].units;
            const std::vector<int64_t> starts = corvane::wrapRows(units, width);
            // Rows asked for out of order: a later row first, then earlier.
            for (int i = 0; i < 20; ++i) {
                const int64_t first = int64_t(random() % starts.size());
                const std::vector<corvane::WrappedRow> rows = wrapped.rows(l, first, 3);
                ASSERT_EQ(rows.size(), std::min<size_t>(3, starts.size() - size_t(first)));
                for (size_t r = 0; r < rows.size(); ++r) {
                    const size_t at = size_t(first) + r;
                    const int64_t end = at + 1 < starts.size() ? starts[at + 1] : units.size();
                    ASSERT_EQ(rows[r].from, starts[at]) << "row " << at;
                    ASSERT_EQ(rows[r].to, end) << "row " << at;
                    ASSERT_EQ(rows[r].units, units.mid(starts[at], end - starts[at]));
                    ASSERT_EQ(rows[r].lastOfLine, at + 1 == starts.size());
                }
                const int64_t unit = int64_t(random() % uint64_t(units.size() + 2));
                ASSERT_EQ(wrapped.rowOf(l, unit), corvane::rowOfUnit(starts, unit)) << "unit " << unit;
            }
            EXPECT_EQ(wrapped.rowCount(l), int64_t(starts.size()));
            EXPECT_TRUE(wrapped.rows(l, int64_t(starts.size()), 2).empty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, LongLines,
                         ::testing::Values(Kind::Utf8, Kind::Utf8WithMark, Kind::Utf8WithInvalidBytes,
                                           Kind::Windows1252, Kind::Utf16LE),
                         [](const auto &info) {
                             QString name = nameOf(info.param);
                             name.replace(QRegularExpression("[^A-Za-z0-9]"), "_");
                             return name.toStdString();
                         });

// The row layout without its shortcut for rows without tabs: unit by unit.
TEST(TextLayout, RowsMatchAUnitByUnitLayout)
{
    auto plainRows = [](const QString &line, int64_t width) {
        std::vector<int64_t> starts{0};
        int64_t rowStart = 0, column = 0, afterBlank = -1;
        for (qsizetype i = 0; i < line.size();) {
            const char16_t u = line[i].unicode();
            const int64_t w = u == u'\t' ? corvane::kTabWidth - column % corvane::kTabWidth : 1;
            if (column + w > width && i > rowStart) {
                rowStart = afterBlank > rowStart ? afterBlank : i;
                starts.push_back(rowStart);
                afterBlank = -1;
                column = 0;
                i = rowStart;
                continue;
            }
            column += w;
            if (u == u' ' || u == u'\t')
                afterBlank = i + 1;
            ++i;
        }
        return starts;
    };
    std::mt19937 random(5);
    const QString pool = QStringLiteral("abcdefgh   \t");
    for (int round = 0; round < 2000; ++round) {
        QString line;
        const int length = int(random() % 300);
        const int kinds = round % 3 == 0 ? 11 : int(pool.size()); // a third without tabs
        for (int i = 0; i < length; ++i)
            line += pool[int(random() % kinds)];
        const int64_t width = 1 + int64_t(random() % 40);
        ASSERT_EQ(corvane::wrapRows(line, width), plainRows(line, width)) << line.toStdString() << " at " << width;
    }
}

// The reading pass checks UTF-8 validity block by block (a block of ASCII and
// well-formed two-byte characters without the validator) and notes the units
// before every 16 KiB: against the validator on the whole text and against
// decoding the text up to each note.
TEST(ReadingPass, Utf8CheckAndUnitNotesMatchTheWholeText)
{
    std::mt19937 random(9);
    const QByteArrayList pieces{"a", "bc", " ", "\r\n", "\xC3\xA9", "\xC3\xA9\xC3\xA9", "\xE2\x82\xAC",
                                "\xF0\x9F\x98\x80", "\xE2\x80\xA8"};
    const QByteArrayList spoilers{"\xFF", "\xC3", "\xA9", "\xC0\xAF", "\xED\xA0\x80", "\xE2\x82", "\xF4\x90\x80\x80"};
    for (int round = 0; round < 120; ++round) {
        QByteArray bytes = round % 4 == 0 ? QByteArray("\xEF\xBB\xBF") : QByteArray();
        const int size = 100 + int(random() % 70000);
        while (bytes.size() < size)
            bytes += pieces[int(random() % (round % 3 == 0 ? 6 : pieces.size()))];
        const int mark = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        if (round % 2 == 1) {
            // One spoiler anywhere, in some rounds at the edge of a block of 64.
            qsizetype at = mark + qsizetype(random() % (bytes.size() - mark));
            if (round % 5 == 1)
                at = std::max<qsizetype>(mark, at - (at - mark) % 64 - qsizetype(random() % 2));
            bytes.insert(at, spoilers[int(random() % spoilers.size())]);
        }
        const bool valid = corvane::isValidUtf8(bytes.constData() + mark, bytes.size() - mark);
        for (int64_t window : {int64_t(256) << 10, int64_t(100 + round)}) {
            int64_t at = 0;
            const corvane::IndexedText indexed = corvane::indexText(
                [&](char *buffer, int64_t count) {
                    const int64_t n = std::min<int64_t>(count, bytes.size() - at);
                    std::copy(bytes.constData() + at, bytes.constData() + at + n, buffer);
                    at += n;
                    return n;
                },
                window);
            ASSERT_EQ(indexed.validUtf8, valid) << round;
            if (mark == 0) {
                ASSERT_EQ(indexed.codePage,
                          valid ? corvane::AnsiCodePage::Utf8 : corvane::AnsiCodePage::Windows1252);
            }
            if (!valid)
                continue;
            ASSERT_FALSE(indexed.unitNotes.empty());
            EXPECT_EQ(indexed.unitNotes.front().bytes, mark);
            for (const corvane::UnitSpot &note : indexed.unitNotes) {
                // A character counts where its lead byte is.
                int64_t end = note.bytes;
                while (end < bytes.size() && (uchar(bytes.at(end)) & 0xC0) == 0x80)
                    ++end;
                ASSERT_EQ(note.units, corvane::decodeUtf8Lenient(bytes.constData() + mark, end - mark).size())
                    << "round " << round << ", note at " << note.bytes;
            }
        }
    }
}
