// Cells are what a reader takes for one character (extended grapheme
// clusters): emoji with skin tones or joined by U+200D, flags, Hangul jamo,
// letters with combining marks, conjuncts. No position, cut or key stops
// inside one, in every encoding. They are the clusters Qt's boundary finder
// finds, kept to two rules of Unicode where it parts what they join; found
// from a short look back, they are those of the whole line.
#include "manualsplit/charactercells.h"
#include "manualsplit/largetext.h"
#include "manualsplit/textlayout.h"

#include <QTextBoundaryFinder>
#include <gtest/gtest.h>

#include <random>
#include <set>

using corvane::CellStarts;
using corvane::LargeText;
using corvane::TextPosition;

namespace {

QByteArray utf16le(const QString &text)
{
    QByteArray bytes("\xFF\xFE");
    for (const QChar unit : text)
        bytes.append(char(unit.unicode() & 0xFF)).append(char(unit.unicode() >> 8));
    return bytes;
}

// The units of a line at which the finder puts a cluster boundary.
std::set<int64_t> clusterStarts(const QString &line)
{
    std::set<int64_t> starts;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line);
    for (qsizetype at = 0; at >= 0; at = finder.toNextBoundary())
        starts.insert(at);
    return starts;
}

// The units of a line at which its cells begin, found in the whole line.
std::set<int64_t> cellStarts(const QString &line)
{
    const CellStarts cells(line);
    std::set<int64_t> starts{line.size()};
    for (int64_t at = 0; at < line.size(); ++at) {
        if (cells.begins(at))
            starts.insert(at);
    }
    return starts;
}

// Checks every column of line 1 against the cut positions allowed (units).
void expectCells(const LargeText &text, const std::set<int64_t> &allowed)
{
    const int64_t length = text.lineLength(1);
    for (int64_t at = 0; at <= length; ++at) {
        const int64_t start = *std::prev(allowed.upper_bound(at));
        EXPECT_EQ(text.characterStart({at + 1, 1}).column - 1, start) << "unit " << at;
        const auto next = allowed.upper_bound(at);
        if (at < length) {
            EXPECT_EQ(text.nextCharacterStart({at + 1, 1}).column - 1, *next) << "unit " << at;
        }
    }
    // The cells of any stretch agree.
    const QString line = text.lineText(1);
    for (int64_t from : allowed) {
        if (from >= length)
            continue;
        const CellStarts cells = text.cellsOf(1, from, QStringView(line).mid(from));
        for (int64_t i = 0; i < length - from; ++i)
            EXPECT_EQ(cells.begins(i), allowed.count(from + i) == 1) << "unit " << from + i << " from " << from;
    }
}

TEST(GraphemeCells, CutsFallOnlyBetweenWhatReadersTakeForOneCharacter)
{
    const struct {
        const char *what;
        QString line;
        std::set<int64_t> allowed; // units where a cut may fall
    } cases[] = {
        {"thumbs up with a skin tone", QString::fromUtf16(u"a\U0001F44D\U0001F3FDb"), {0, 1, 5, 6}},
        {"a family joined by U+200D", QString::fromUtf16(u"a\U0001F468\u200D\U0001F469\u200D\U0001F467b"), {0, 1, 9, 10}},
        {"two flags and half of one", QString::fromUtf16(u"\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7\U0001F1E9x"),
         {0, 4, 8, 10, 11}},
        {"Hangul jamo and a syllable with a final", QString::fromUtf16(u"\u1100\u1161\u11A8\uAC00\u11A8x"),
         {0, 3, 5, 6}},
        {"e with two accents", QString::fromUtf16(u"e\u0301\u0302x"), {0, 3, 4}},
        {"a mark after a tab stands alone", QString::fromUtf16(u"\t\u0301x"), {0, 1, 2, 3}},
        {"a keycap and a red heart", QString::fromUtf16(u"1\uFE0F\u20E3\u2764\uFE0Fx"), {0, 3, 5, 6}},
        {"a Devanagari conjunct", QString::fromUtf16(u"\u0915\u094D\u0937\u093Ex"), {0, 4, 5}},
        {"Arabic letters, each a cell", QString::fromUtf16(u"\u0645\u0631\u062D"), {0, 1, 2, 3}},
        {"CJK", QString::fromUtf16(u"\u4E2D\u6587"), {0, 1, 2}},
        // Where Qt's finder alone would part them.
        {"a flag after an emoji", QString::fromUtf16(u"\U0001F389\U0001F1E9\U0001F1EAx"), {0, 2, 6, 7}},
        {"a vowel sign shown on a blank", QString::fromUtf16(u" \u093Ex"), {0, 2, 3}},
        {"a Thai mark after a Latin letter", QString::fromUtf16(u"a\u0E31x"), {0, 2, 3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cellStarts(c.line), c.allowed);
        for (const QByteArray &file : {c.line.toUtf8(), QByteArray("\xEF\xBB\xBF") + c.line.toUtf8(), utf16le(c.line)}) {
            LargeText text;
            text.loadFromBytes(file);
            expectCells(text, c.allowed);
            // Every allowed place has a byte offset of its own; any other
            // position takes that of the cell it is in.
            for (int64_t at = 0; at <= c.line.size(); ++at) {
                const int64_t start = *std::prev(c.allowed.upper_bound(at));
                EXPECT_EQ(text.byteOffset({at + 1, 1}), text.byteOffset({start + 1, 1}));
            }
        }
    }
}

TEST(GraphemeCells, FoundFromAShortLookBackTheyAreTheCellsOfTheWholeLine)
{
    // Lines drawn from the characters that join in every way the rules know,
    // with the plain ones that tell where a cluster surely begins.
    const QString pool[] = {
        "a", " ", "\t", "\u00E9", "\u00A9",                          // plain, and a pictograph
        "\u0301", "\u0308", "\u200D", "\u200C", "\uFE0F", "\u20E3", // marks and joiners
        QString::fromUtf16(u"\U0001F44D"), QString::fromUtf16(u"\U0001F3FD"), QString::fromUtf16(u"\U0001F468"),
        QString::fromUtf16(u"\U0001F1E9"), QString::fromUtf16(u"\U0001F1EA"),   // regional indicators
        "\u1100", "\u1161", "\u11A8", "\uAC00", "\uAC01",                     // Hangul
        "\u0915", "\u094D", "\u0937", "\u093E", "\u0E01", "\u0E33",           // Devanagari, Thai
        "\u0600", "\u0645", "\u0627", "\u05D0", "\u4E2D", "\uFF76", "\uFF9E", // prepended sign, RTL, wide
    };
    std::mt19937 random(17);
    for (int round = 0; round < 300; ++round) {
        QString line;
        const int length = 1 + int(random() % 200);
        // Stretches without a plain letter, so the look back goes far.
        const int plainEvery = round % 3 == 0 ? 1000 : 3 + int(random() % 6);
        for (int i = 0; i < length; ++i)
            line += pool[i % plainEvery == 0 ? random() % 5 : random() % std::size(pool)];
        SCOPED_TRACE(testing::Message() << "round " << round << ": " << line.toUtf8().toHex().constData());
        LargeText text;
        text.loadFromBytes(line.toUtf8());
        const std::set<int64_t> expected = cellStarts(line);
        for (int64_t at = 0; at <= line.size(); ++at)
            ASSERT_EQ(text.characterStart({at + 1, 1}).column - 1, *std::prev(expected.upper_bound(at))) << at;
        const int64_t from = *std::next(expected.begin(), qsizetype(random() % expected.size()));
        const CellStarts cells = text.cellsOf(1, from, QStringView(line).mid(from));
        for (int64_t i = 0; i < line.size() - from; ++i)
            ASSERT_EQ(cells.begins(i), expected.count(from + i) == 1) << from << " + " << i;
    }
}

TEST(GraphemeCells, UnitsThatNeverJoinArePartedFromTheirNeighbours)
{
    // Every such unit of the basic plane, between letters of several scripts
    // and a pictograph that never join either: a boundary on either side.
    const QString partners[] = {"a", "\u0915", "\u0E01", "\u4E2D", "\u00A9", "\u0627"};
    for (const QString &partner : partners) {
        QString line = partner;
        std::vector<char16_t> units;
        for (char32_t u = 0; u < 0x10000; ++u) {
            if (!corvane::neverJoins(QChar(char16_t(u))))
                continue;
            line += QChar(char16_t(u));
            line += partner;
            units.push_back(char16_t(u));
        }
        const std::set<int64_t> starts = clusterStarts(line);
        for (qsizetype at = 0; at < line.size(); ++at)
            ASSERT_EQ(starts.count(at), 1u) << "U+" << std::hex << int(units[size_t(at / 2)]) << " beside "
                                             << partner.toUtf8().toHex().constData();
    }
}

TEST(GraphemeCells, LinesWithNoPlaceWhereACellSurelyBeginsStayConsistent)
{
    // Far longer than the look back: marks after one letter, and emoji with
    // skin tones (a unit of a pair never tells where a cell begins). Past the
    // limit, cells may be cut where it forces them, but every position and
    // every stretch agree on where cells begin, and cells stay whole where
    // no forced start falls.
    const QString marks = "a" + QString(3 * corvane::kLongestLookBack, QChar(0x0301));
    QString emoji;
    while (emoji.size() < 3 * corvane::kLongestLookBack)
        emoji += QString::fromUtf16(u"\U0001F44D\U0001F3FD");
    for (const QString &line : {marks, emoji}) {
        LargeText text;
        text.loadFromBytes(line.toUtf8());
        const CellStarts cells = text.cellsOf(1, 0, line);
        const std::set<int64_t> clusters = clusterStarts(line);
        for (int64_t at = 0; at < line.size(); at += 7) {
            const int64_t start = text.characterStart({at + 1, 1}).column - 1;
            ASSERT_TRUE(cells.begins(start)) << at;
            ASSERT_LE(at - start, 2 * corvane::kLongestLookBack) << at;
            for (int64_t i = start + 1; i <= at; ++i)
                ASSERT_FALSE(cells.begins(i)) << at;
            // No cut inside a cluster away from the forced starts.
            if (start % corvane::kLongestLookBack != 0) {
                ASSERT_EQ(clusters.count(start), 1u) << at;
            }
        }
    }
}

TEST(GraphemeCells, ColumnsAndRowsKeepEachCellWhole)
{
    // A family takes two columns in one cell; a flag too; a wrapped row
    // never parts them.
    const QString family = QString::fromUtf16(u"\U0001F468\u200D\U0001F469\u200D\U0001F467");
    const QString flag = QString::fromUtf16(u"\U0001F1E9\U0001F1EA");
    const QString row = "ab" + family + flag + "\u2764\uFE0F";
    const std::vector<int64_t> columns = corvane::displayColumns(row);
    EXPECT_EQ(columns, (std::vector<int64_t>{0, 1, 2, 4, 4, 4, 4, 4, 4, 4, 4, 6, 6, 6, 6, 8, 8}));
    EXPECT_EQ(corvane::wrapRows(row, 3), (std::vector<int64_t>{0, 2, 10, 14}));
    // A click in a cell's right half goes after all of it.
    EXPECT_EQ(corvane::unitAtColumn(columns, 3.5), 10);
    EXPECT_EQ(corvane::unitAtColumn(columns, 2.4), 2);
}

} // namespace
