// The large-file view on its own: mouse and keys, word wrap, scrolling and
// the caret rule of a view whose caret may stand right of a line's end.
#include "manualsplit/largetextview.h"
#include "support/temp_files.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

using corvane::LargeTextView;
using corvane::TextPosition;

namespace {

// Each test gets a new fixture. Members are destroyed in reverse order, so the view goes before
// the folder that holds its file; keep dir declared first.
struct View : ::testing::Test {
    corvane::test::TempFolder dir;
    LargeTextView view;

    void load(const QByteArray &bytes)
    {
        view.resize(400, 300);
        view.show();
        // A failed ASSERT returns from load alone, and the test that called it runs on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.loadFromFile(dir.write("view.txt", bytes));
    }
    QPoint pixelOf(TextPosition position)
    {
        const std::optional<QPoint> point = view.pointOf(position);
        EXPECT_TRUE(point.has_value());
        // pointOf gives a character's corner; the shift of (1, 4) puts the mouse inside the
        // character. A position without a point is recorded as a failure and falls back to (0, 0),
        // so the optional is not read while empty.
        return point.value_or(QPoint()) + QPoint(1, 4);
    }
};

// The text ends with a break, so the view has an empty line after the last numbered one.
QByteArray manyLines(int count)
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += "line " + QByteArray::number(i) + "\r\n";
    return text;
}

} // namespace

TEST_F(View, ClickFiresForAPressAndReleaseOnTheViewOnly)
{
    load("alpha beta\r\ngamma\r\n");
    QSignalSpy clicks(&view, &LargeTextView::clicked);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, pixelOf({3, 2}));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(view.caretXY(), (TextPosition{3, 2}));

    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, pixelOf({2, 1}));
    // The release lies outside the viewport, so the press before it must not count as a click.
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_EQ(clicks.count(), 1);

    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, pixelOf({2, 1}));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(View, DoubleClickSelectsAWordAndFiresNoClickOfItsOwn)
{
    load("alpha beta\r\ngamma\r\n");
    QSignalSpy clicks(&view, &LargeTextView::clicked);
    // What the system sends for a double-click: press, release, the
    // double-click (in place of the second press), release.
    const QPoint at = pixelOf({8, 1});
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(clicks.count(), 1);
    // Sent by hand to stand in place of the second press. The click above gave the one signal
    // expected; the release after this event must not add another.
    QMouseEvent second(QEvent::MouseButtonDblClick, at, view.viewport()->mapToGlobal(at), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &second);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(view.selText(), "beta");
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(View, ShiftClickAndDragStretchTheSelection)
{
    load("alpha beta\r\ngamma\r\n");
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, pixelOf({2, 1}));
    // The plain click set the fixed end at {2, 1}; Shift moves the other end, so the selection
    // runs over the break.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, pixelOf({3, 2}));
    EXPECT_EQ(view.selText(), "lpha beta\r\nga");

    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, pixelOf({1, 2}));
    QTest::mouseMove(view.viewport(), pixelOf({4, 2}));
    // In a move event no button changes, hence NoButton, while LeftButton is given as held down.
    // That is what marks the move as a drag.
    QMouseEvent move(QEvent::MouseMove, pixelOf({4, 2}), view.viewport()->mapToGlobal(pixelOf({4, 2})),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, pixelOf({4, 2}));
    EXPECT_EQ(view.selText(), "gam");
}

TEST_F(View, KeysMoveTheCaretAndCtrlCCopies)
{
    load("alpha beta\r\ngamma\r\nlast");
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_End);
    EXPECT_EQ(view.caretXY(), (TextPosition{11, 1}));
    QTest::keyClick(&view, Qt::Key_Right); // may stand right of the end
    EXPECT_EQ(view.caretXY(), (TextPosition{12, 1}));
    // The column is kept on the way down, although "gamma" ends at column 6.
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(view.caretXY(), (TextPosition{12, 2}));
    QTest::keyClick(&view, Qt::Key_Home);
    // From column 1, Left goes to the real end of the line above, column 11, not to the column 12
    // where the caret stood before.
    QTest::keyClick(&view, Qt::Key_Left);
    EXPECT_EQ(view.caretXY(), (TextPosition{11, 1}));
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view.caretXY(), (TextPosition{5, 3}));
    EXPECT_EQ(view.selText(), "\r\ngamma\r\nlast");
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "\r\ngamma\r\nlast");
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(view.caretXY(), (TextPosition{1, 1}));
    EXPECT_FALSE(view.selAvail());

    QSignalSpy released(&view, &LargeTextView::keyReleased);
    QTest::keyClick(&view, Qt::Key_A);
    EXPECT_EQ(released.count(), 1);
}

TEST_F(View, CaretStopsAtColumn1025WithoutWordWrapOnly)
{
    load("abc\r\n");
    view.setCaretX(5000);
    EXPECT_EQ(view.caretXY(), (TextPosition{1025, 1}));
    view.setWordWrap(true);
    // With word wrap on there is no stop at 1025. Turning it off again must pull a caret at 5000
    // back to 1025, without any further move.
    view.setCaretX(5000);
    EXPECT_EQ(view.caretXY(), (TextPosition{5000, 1}));
    view.setWordWrap(false);
    EXPECT_EQ(view.caretXY().column, 1025);
    view.setSelEnd({9, 1});
    EXPECT_EQ(view.selectionEnd(), (TextPosition{4, 1})); // a selection never ends right of the line
}

TEST_F(View, WordWrapPutsTheRestOfALongLineOnRowsBelow)
{
    QByteArray line;
    // 40 words of 6 characters with their blank make 240 columns; the check below makes sure that
    // a row holds fewer, so the line has to wrap.
    for (int i = 0; i < 40; ++i)
        line += "word" + QByteArray::number(i % 10) + " ";
    load(line + "\r\nnext\r\n");
    const int width = view.pointOf({2, 1})->x() - view.pointOf({1, 1})->x();
    view.setWordWrap(true);
    const int columns = (view.viewport()->width() - view.pointOf({1, 1})->x()) / width;
    ASSERT_LT(columns, 240);
    // Rows break after a blank: the second row starts at a word.
    const std::vector<LargeTextView::Row> rows = view.visibleRows();
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0].line, 1);
    EXPECT_EQ(rows[1].line, 1);
    // Row.from counts from 0, so words start at multiples of 6. Columns count from 1, which makes
    // from + 3 the third character of the row.
    EXPECT_EQ(rows[1].from % 6, 0);
    const TextPosition second{rows[1].from + 3, 1};
    EXPECT_GT(view.pointOf(second)->y(), view.pointOf({1, 1})->y());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, pixelOf(second));
    EXPECT_EQ(view.caretXY(), second);
    // The next line follows the wrapped rows.
    const auto next = std::find_if(rows.begin(), rows.end(), [](const auto &r) { return r.line == 2; });
    ASSERT_NE(next, rows.end());
    EXPECT_EQ(next->units, "next");
}

TEST_F(View, GoToLineCentresALineOutOfSightOnly)
{
    load(manyLines(1000));
    const int window = view.linesInWindow();
    view.gotoLineAndCenter(500);
    EXPECT_EQ(view.caretXY(), (TextPosition{1, 500}));
    // A line out of sight is put in the middle: with a window of 20 lines, the top line would be
    // 490. The next call asks for the second line shown, 491, and must not scroll.
    EXPECT_EQ(view.topLine(), 500 - window / 2);
    view.gotoLineAndCenter(500 - window / 2 + 1); // in sight: no scrolling
    EXPECT_EQ(view.topLine(), 500 - window / 2);
    view.setCaretY(900); // just enough to show it: at the bottom
    EXPECT_EQ(view.topLine(), 900 - window + 1);
    view.verticalScrollBar()->setValue(10);
    EXPECT_EQ(view.topLine(), 11);
}

TEST_F(View, ScrollHintNamesTheTopLineWhereTheSliderIsDragged)
{
    load(manyLines(1000));
    QScrollBar *bar = view.verticalScrollBar();
    bar->setSliderDown(true);
    // Dragging moves the slider first; the view follows the new value after.
    for (int position : {41, 99, 7}) {
        bar->setSliderPosition(position);
        EXPECT_EQ(QToolTip::text(), QString("Top Line: %1").arg(position + 1));
        EXPECT_EQ(view.topLine(), position + 1);
    }
    bar->setSliderDown(false);
}

TEST_F(View, CharactersStandOnTheirColumnsAlongALongRow)
{
    // A row is drawn in one piece: a glyph a fraction of a pixel narrower
    // than a column would leave the characters of a long row left of the
    // columns where clicks find them.
    load(QByteArray(3000, 'x'));
    const int column = view.pointOf({2, 1})->x() - view.pointOf({1, 1})->x();
    ASSERT_GT(column, 0);
    const QFontMetricsF metrics(view.font());
    // One pixel over 1000 characters allows an error of a thousandth of a pixel for each. Rounding
    // the width of a single character would hide a drift that adds up along the row.
    EXPECT_NEAR(metrics.horizontalAdvance(QString(1000, QLatin1Char('M'))), 1000.0 * column, 1.0);
    // Letters outside ASCII must take the same column width.
    EXPECT_NEAR(metrics.horizontalAdvance(QString::fromUtf8("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9")), 4.0 * column, 1.0);
}
