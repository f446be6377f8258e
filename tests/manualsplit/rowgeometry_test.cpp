// Where the manual split view's rows stand, without a view: a column is 10
// pixels wide and a row 20 high; the gutter of a text of fewer than 1000
// lines is 50 pixels, so the text begins at x 53. The window of 160 x 110
// pixels shows 10 columns and 5 whole rows (a sixth is cut).
#include "manualsplit/rowgeometry.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <ostream>

using corvane::RowGeometry;
using corvane::ScrollState;
using corvane::TextPosition;

namespace corvane {
// Readable failure output: {top line, top row, left column}, (column, line).
void PrintTo(const ScrollState &s, std::ostream *out)
{
    *out << "{" << s.topLine << ", " << s.topSubRow << ", " << s.leftColumn << "}";
}
void PrintTo(const TextPosition &p, std::ostream *out) { *out << "(" << p.column << ", " << p.line << ")"; }
} // namespace corvane

namespace {

constexpr int kLeft = 53;
constexpr QSize kWindow(160, 110);

// 20 lines: "abc", "a<tab>b", U+1F600 then "x", 40 digits, then "line 5" to
// "line 20".
QByteArray plainLines()
{
    QByteArray text = "abc\r\na\tb\r\n\xF0\x9F\x98\x80x\r\n";
    text += QByteArray("0123456789").repeated(4) + "\r\n";
    for (int i = 5; i <= 20; ++i)
        text += "line " + QByteArray::number(i) + (i < 20 ? "\r\n" : "");
    return text;
}

// 12 lines, wrapped at 10 columns: "aaaa bbbbbbbb" in two rows (5 and 8
// units), "x", 35 letters in four rows (10, 10, 10, 5), then "line 4" to
// "line 12".
QByteArray wrappedLines()
{
    QByteArray text = "aaaa bbbbbbbb\r\nx\r\n" + QByteArray("abcdefghij").repeated(3) + "abcde\r\n";
    for (int i = 4; i <= 12; ++i)
        text += "line " + QByteArray::number(i) + (i < 12 ? "\r\n" : "");
    return text;
}

struct Screen {
    corvane::LargeText text;
    corvane::WrappedLines wrapped{text};

    explicit Screen(const QByteArray &bytes) { text.loadFromBytes(bytes); }
    RowGeometry at(ScrollState scroll = {}, bool wordWrap = false, QSize window = kWindow)
    {
        return RowGeometry(text, wrapped, {10, 20, window}, scroll, wordWrap);
    }
};

} // namespace

TEST(RowGeometry, TheWindowInColumnsAndRows)
{
    Screen screen(plainLines());
    const RowGeometry plain = screen.at();
    EXPECT_EQ(plain.gutterWidth(), 50);
    EXPECT_EQ(plain.textLeft(), kLeft);
    EXPECT_EQ(plain.columnsInWindow(), 10);
    EXPECT_EQ(plain.linesInWindow(), 5);
    EXPECT_EQ(plain.rowsInWindow(), 6);
    EXPECT_EQ(plain.maxTopLine(), 16);    // the last line at the bottom
    EXPECT_EQ(plain.maxLeftColumn(), 1015); // column 1025 at the right edge
    EXPECT_EQ(screen.at({1, 0, 7}).rowLeft(), kLeft - 70);

    const RowGeometry wrapped = screen.at({}, true);
    EXPECT_EQ(wrapped.maxTopLine(), 20); // the last line at the top
    EXPECT_EQ(wrapped.maxLeftColumn(), 0);
    EXPECT_EQ(screen.at({1, 0, 7}, true).rowLeft(), kLeft);

    // A window smaller than a row or a column still has one of each.
    const RowGeometry tiny = screen.at({}, false, QSize(20, 10));
    EXPECT_EQ(tiny.linesInWindow(), 1);
    EXPECT_EQ(tiny.columnsInWindow(), 1);

    // More lines, a wider gutter.
    Screen many(QByteArray("x\n").repeated(1500));
    EXPECT_EQ(many.at().gutterWidth(), 60);
}

TEST(RowGeometry, RowsInSightWithAndWithoutWordWrap)
{
    Screen plain(plainLines());
    std::vector<corvane::ScreenRow> rows = plain.at().visibleRows();
    ASSERT_EQ(rows.size(), 6u); // the sixth is cut by the window's edge
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].line, int64_t(i) + 1);
    EXPECT_EQ(rows[1].columns, (std::vector<int64_t>{0, 1, 8, 9})); // "a<tab>b"
    EXPECT_EQ(rows[3].units, "012345678901"); // a long line: what the window can show and two more
    rows = plain.at({16, 0, 0}).visibleRows();
    ASSERT_EQ(rows.size(), 5u); // the text ends first
    EXPECT_EQ(rows.back().line, 20);

    Screen wrapped(wrappedLines());
    rows = wrapped.at({3, 2, 0}, true).visibleRows();
    const struct {
        int64_t line, from, to;
        bool last;
    } expected[] = {{3, 20, 30, false}, {3, 30, 35, true}, {4, 0, 6, true},
                    {5, 0, 6, true},    {6, 0, 6, true},   {7, 0, 6, true}};
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].line, expected[i].line) << i;
        EXPECT_EQ(rows[i].from, expected[i].from) << i;
        EXPECT_EQ(rows[i].to, expected[i].to) << i;
        EXPECT_EQ(rows[i].lastOfLine, expected[i].last) << i;
    }
    EXPECT_EQ(wrapped.at({}, true).visibleRows().front().units, "aaaa ");
}

TEST(RowGeometry, ThePointOfAPosition)
{
    Screen plain(plainLines());
    Screen wrapped(wrappedLines());
    const struct {
        Screen *screen;
        ScrollState scroll;
        bool wordWrap;
        TextPosition position;
        std::optional<QPoint> point;
    } cases[] = {
        {&plain, {}, false, {1, 1}, QPoint(kLeft, 0)},
        {&plain, {}, false, {3, 1}, QPoint(kLeft + 20, 0)},
        {&plain, {}, false, {7, 1}, QPoint(kLeft + 60, 0)},   // right of the line's end
        {&plain, {}, false, {3, 2}, QPoint(kLeft + 80, 20)},  // after a tab
        {&plain, {}, false, {3, 3}, QPoint(kLeft + 20, 40)},  // after a surrogate pair
        {&plain, {}, false, {1, 6}, QPoint(kLeft, 100)},      // the row cut by the window's edge
        {&plain, {}, false, {1, 7}, std::nullopt},            // below the window
        {&plain, {2, 0, 0}, false, {1, 1}, std::nullopt},     // above it
        {&plain, {}, false, {5000, 4}, QPoint(kLeft + 1600, 60)}, // far right: only out of sight
        {&plain, {1, 0, 5}, false, {1, 1}, QPoint(kLeft - 50, 0)}, // scrolled sideways
        {&plain, {1, 0, 5}, false, {6, 4}, QPoint(kLeft, 60)},
        {&wrapped, {}, true, {5, 1}, QPoint(kLeft + 40, 0)},
        {&wrapped, {}, true, {6, 1}, QPoint(kLeft, 20)},  // a row's end is the next row's start
        {&wrapped, {}, true, {20, 1}, QPoint(kLeft + 140, 20)}, // right of the last row's end
        {&wrapped, {}, true, {1, 2}, QPoint(kLeft, 40)},
        {&wrapped, {1, 0, 5}, true, {1, 2}, QPoint(kLeft, 40)}, // no sideways scrolling with word wrap
        {&wrapped, {3, 0, 0}, true, {25, 3}, QPoint(kLeft + 40, 40)},
        {&wrapped, {1, 1, 0}, true, {1, 1}, std::nullopt}, // a row scrolled out at the top
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.screen->at(c.scroll, c.wordWrap).pointOf(c.position), c.point)
            << ::testing::PrintToString(c.position) << " at " << ::testing::PrintToString(c.scroll)
            << (c.wordWrap ? " wrapped" : "");
    }
    // A row in a window three rows high, whose line goes on below it.
    EXPECT_EQ(wrapped.at({3, 0, 0}, true, QSize(160, 50)).pointOf({25, 3}), QPoint(kLeft + 40, 40));
    EXPECT_EQ(wrapped.at({3, 0, 0}, true, QSize(160, 50)).pointOf({31, 3}), std::nullopt);
}

TEST(RowGeometry, ThePositionAtAPoint)
{
    Screen plain(plainLines());
    Screen wrapped(wrappedLines());
    Screen empty("");
    const struct {
        Screen *screen;
        ScrollState scroll;
        bool wordWrap;
        QPoint point;
        TextPosition position;
    } cases[] = {
        {&plain, {}, false, {kLeft, 5}, {1, 1}},
        {&plain, {}, false, {kLeft + 4, 5}, {1, 1}}, // the nearest place between two units
        {&plain, {}, false, {kLeft + 6, 5}, {2, 1}},
        {&plain, {}, false, {kLeft + 65, 5}, {8, 1}}, // right of the line's end: the columns beyond it
        {&plain, {}, false, {10, 25}, {1, 2}},        // in the gutter
        {&plain, {}, false, {-30, -40}, {1, 1}},      // above and left of the window: the top row
        {&plain, {}, false, {kLeft, 500}, {1, 6}},    // below the window: the last row in sight
        {&plain, {16, 0, 0}, false, {kLeft + 25, 105}, {4, 20}}, // below the last line
        {&plain, {}, false, {kLeft + 40, 25}, {2, 2}}, // on a tab: before it or after it
        {&plain, {}, false, {kLeft + 50, 25}, {3, 2}},
        {&plain, {}, false, {kLeft + 9, 45}, {1, 3}},  // in the left half of a pair's two columns: before it
        {&plain, {}, false, {kLeft + 11, 45}, {3, 3}}, // in the right half: after it
        {&plain, {1, 0, 1015}, false, {kLeft + 95, 5}, {1025, 1}}, // at most column 1025 without word wrap
        {&plain, {}, false, {kLeft + 20000, 5}, {1025, 1}},
        {&plain, {1, 0, 5}, false, {kLeft, 65}, {6, 4}}, // scrolled sideways
        {&wrapped, {}, true, {kLeft + 20000, 45}, {2001, 2}}, // no limit with word wrap
        {&wrapped, {}, true, {kLeft + 80, 5}, {6, 1}},   // right of a row that goes on: its end
        {&wrapped, {}, true, {kLeft + 30, 25}, {9, 1}},  // in the next row
        {&wrapped, {3, 3, 0}, true, {kLeft + 80, 5}, {39, 3}}, // right of a line's last row
        {&wrapped, {}, true, {kLeft, 500}, {21, 3}},
        {&empty, {}, false, {kLeft + 30, 50}, {1, 1}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.screen->at(c.scroll, c.wordWrap).positionAt(c.point), c.position)
            << "(" << c.point.x() << ", " << c.point.y() << ") at " << ::testing::PrintToString(c.scroll)
            << (c.wordWrap ? " wrapped" : "");
    }
}

TEST(RowGeometry, ScrollingJustEnoughToShowTheCaret)
{
    Screen plain(plainLines());
    Screen wrapped(wrappedLines());
    Screen empty("");
    const struct {
        Screen *screen;
        ScrollState from;
        bool wordWrap;
        TextPosition caret;
        ScrollState to;
    } cases[] = {
        {&plain, {}, false, {1, 3}, {1, 0, 0}},       // in sight: nothing moves
        {&plain, {}, false, {1, 5}, {1, 0, 0}},       // on the last whole row
        {&plain, {}, false, {1, 6}, {2, 0, 0}},       // on the cut row: to the bottom
        {&plain, {}, false, {1, 20}, {16, 0, 0}},
        {&plain, {10, 0, 0}, false, {1, 4}, {4, 0, 0}}, // above: to the top
        {&plain, {}, false, {10, 4}, {1, 0, 0}},      // column 9, the window's last
        {&plain, {}, false, {15, 4}, {1, 0, 5}},      // right of the window: to its right edge
        {&plain, {1, 0, 8}, false, {3, 1}, {1, 0, 2}}, // left of it: to its left edge
        {&plain, {}, false, {4, 2}, {1, 0, 0}},       // after a tab: column 9
        {&plain, {}, false, {5, 2}, {1, 0, 1}},       // column 10, right of the line's end
        {&plain, {}, false, {5000, 4}, {1, 0, 1015}}, // far right: as far as the view scrolls
        {&plain, {12, 0, 3}, false, {12, 14}, {12, 0, 3}},
        {&wrapped, {}, true, {1, 3}, {1, 0, 0}},      // row 4 of the window
        {&wrapped, {}, true, {25, 3}, {1, 1, 0}},     // row 6: to the bottom, row by row
        {&wrapped, {}, true, {1, 5}, {3, 1, 0}},
        {&wrapped, {3, 2, 0}, true, {1, 3}, {3, 0, 0}}, // a row above the top row
        {&wrapped, {3, 2, 0}, true, {15, 3}, {3, 1, 0}},
        {&wrapped, {3, 2, 0}, true, {1, 1}, {1, 0, 0}},
        {&wrapped, {3, 2, 0}, true, {1, 7}, {3, 3, 0}}, // the cut row: to the bottom
        {&empty, {}, false, {1, 1}, {1, 0, 0}},
    };
    for (const auto &c : cases) {
        const ScrollState to = c.screen->at(c.from, c.wordWrap).showing(c.caret);
        EXPECT_EQ(to, c.to) << "caret " << ::testing::PrintToString(c.caret) << " from "
                            << ::testing::PrintToString(c.from) << (c.wordWrap ? " wrapped" : "");
    }
}

TEST(RowGeometry, ScrollingByRows)
{
    Screen plain(plainLines());
    Screen wrapped(wrappedLines());
    const struct {
        Screen *screen;
        ScrollState from;
        bool wordWrap;
        int64_t rows;
        ScrollState to;
    } cases[] = {
        {&plain, {}, false, 3, {4, 0, 0}},
        {&plain, {}, false, 100, {16, 0, 0}}, // the last line at the bottom
        {&plain, {4, 0, 2}, false, -100, {1, 0, 2}},
        {&wrapped, {}, true, 1, {1, 1, 0}}, // row by row through a wrapped line
        {&wrapped, {}, true, 2, {2, 0, 0}},
        {&wrapped, {}, true, 6, {3, 3, 0}},
        {&wrapped, {3, 0, 0}, true, -1, {2, 0, 0}},
        {&wrapped, {3, 0, 0}, true, -2, {1, 1, 0}},
        {&wrapped, {2, 0, 0}, true, -10, {1, 0, 0}},
        // Past the end: the last line's last row at the top, never a window
        // with nothing in it.
        {&wrapped, {}, true, 100, {12, 0, 0}},
        {&wrapped, {11, 0, 0}, true, 1, {12, 0, 0}},
    };
    for (const auto &c : cases) {
        const ScrollState to = c.screen->at(c.from, c.wordWrap).scrolledByRows(c.rows);
        EXPECT_EQ(to, c.to) << c.rows << " rows from " << ::testing::PrintToString(c.from)
                            << (c.wordWrap ? " wrapped" : "");
        EXPECT_FALSE(c.screen->at(to, c.wordWrap).visibleRows().empty());
    }
}
