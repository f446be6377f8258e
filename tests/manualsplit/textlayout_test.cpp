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
