// Display columns with tabs, and wrapping a line into rows.
#include "manualsplit/textlayout.h"

#include <QString>
#include <gtest/gtest.h>

using corvane::displayColumns;
using corvane::unitAtColumn;
using corvane::wrapRows;

TEST(TextLayout, TabsReachTheNextStopAndColumnsMapBackToUnits)
{
    EXPECT_EQ(displayColumns(u"ab\tc"), (std::vector<int64_t>{0, 1, 2, 8, 9}));
    EXPECT_EQ(displayColumns(u"\t\t"), (std::vector<int64_t>{0, 8, 16}));
    EXPECT_EQ(displayColumns(u"abcdefgh\tx"), (std::vector<int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 16, 17}));

    const std::vector<int64_t> columns = displayColumns(u"ab\tc");
    const struct {
        int64_t column;
        int64_t unit;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {4, 2}, {5, 3}, {8, 3}, {9, 4}, {12, 7}};
    for (const auto &c : cases)
        EXPECT_EQ(unitAtColumn(columns, c.column), c.unit) << c.column;
}

TEST(TextLayout, WrapsAfterBlanksElseAtTheWidth)
{
    EXPECT_EQ(wrapRows(u"", 10), (std::vector<int64_t>{0}));
    EXPECT_EQ(wrapRows(u"short", 10), (std::vector<int64_t>{0}));
    EXPECT_EQ(wrapRows(u"abcdefghijkl", 5), (std::vector<int64_t>{0, 5, 10}));
    EXPECT_EQ(wrapRows(u"one two three", 8), (std::vector<int64_t>{0, 8}));
    EXPECT_EQ(wrapRows(u"one two three", 7), (std::vector<int64_t>{0, 4, 8}));
    EXPECT_EQ(wrapRows(u"one twothreefour", 8), (std::vector<int64_t>{0, 4, 12}));
    EXPECT_EQ(wrapRows(u"a\tb", 4), (std::vector<int64_t>{0, 1, 2})); // a tab wider than the row gets one
    EXPECT_EQ(wrapRows(u"abcdefghijkl", 5, corvane::kTabWidth, 2), (std::vector<int64_t>{0, 5}));
    EXPECT_EQ(corvane::rowOfUnit({0, 4, 8}, 0), 0);
    EXPECT_EQ(corvane::rowOfUnit({0, 4, 8}, 4), 1);
    EXPECT_EQ(corvane::rowOfUnit({0, 4, 8}, 20), 2);
}

TEST(TextLayout, CellsHoldACharacterWithItsMarksAndWideCharactersTakeTwoColumns)
{
    // e + acute, CJK, an emoji (two units), a mark at the start and after a tab.
    EXPECT_EQ(displayColumns(u"e\u0301x"), (std::vector<int64_t>{0, 1, 1, 2}));
    EXPECT_EQ(displayColumns(u"\u4E2Dx"), (std::vector<int64_t>{0, 2, 3}));
    EXPECT_EQ(displayColumns(u"\U0001F600x"), (std::vector<int64_t>{0, 2, 2, 3}));
    EXPECT_EQ(displayColumns(u"\u0301a"), (std::vector<int64_t>{0, 1, 2}));
    EXPECT_EQ(displayColumns(u"\t\u0301"), (std::vector<int64_t>{0, 8, 9}));
    // A column never maps into a cell: before it in its left half, after it
    // and its marks in the right half.
    const std::vector<int64_t> columns = displayColumns(u"e\u0301\u0301\u4E2Dx");
    const struct {
        double column;
        int64_t unit;
    } cases[] = {{0.4, 0}, {0.6, 3}, {1.0, 3}, {1.9, 3}, {2.0, 4}, {3.2, 4}, {3.6, 5}};
    for (const auto &c : cases)
        EXPECT_EQ(unitAtColumn(columns, c.column), c.unit) << c.column;
}

TEST(TextLayout, RowsNeverBeginInsideACell)
{
    // A wide character that does not fit starts the next row whole; marks
    // stay with their letter, also with one after a blank.
    EXPECT_EQ(wrapRows(u"abc\U0001F600d", 4), (std::vector<int64_t>{0, 3}));
    EXPECT_EQ(wrapRows(u"ab\u4E2D\u4E2D", 3), (std::vector<int64_t>{0, 2, 3}));
    EXPECT_EQ(wrapRows(u"abce\u0301\u0301fg", 4), (std::vector<int64_t>{0, 6}));
    EXPECT_EQ(wrapRows(u"ab \u0301cdefg", 4), (std::vector<int64_t>{0, 5})); // not after the blank: at the width
    EXPECT_EQ(wrapRows(u"\U0001F600", 1), (std::vector<int64_t>{0})); // wider than the row: a row of its own
}
