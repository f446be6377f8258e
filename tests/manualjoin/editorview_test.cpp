// The editable view: lines, positions in UTF-16 columns over the component's
// UTF-8 bytes, selected text read and written, undo, scrolling, word wrap and
// the editing options.
#include "support/temp_files.h"
#include "undo_history.h"
#include "manualjoin/editoraccessibility.h"
#include "manualjoin/editorview.h"

#include <Qsci/qsciscintilla.h>

#include <QAccessible>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using corvane::EditorView;
using corvane::TextPosition;
using Sci = QsciScintillaBase;

namespace {

// Gives each test a new view in a visible window of fixed size. Scrolling, wrapping and mouse
// tests depend on real geometry, so the window must be exposed before they start.
struct Editor : ::testing::Test {
    std::unique_ptr<EditorView> view = std::make_unique<EditorView>();

    void SetUp() override
    {
        view->resize(400, 300);
        view->show();
        // A fatal failure in SetUp keeps the test body from running, so no test measures a window
        // that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    QsciScintilla *component() const { return view->component(); }
    // The point of a position in the component's window.
    QPoint pointOf(TextPosition p)
    {
        // Finding the point moves the caret and drops the selection, so a test must call this
        // before it sets the selection it needs. The 5 pixels added below lead from the top edge
        // of the line into its row.
        view->setSelection(p, p);
        const long byte = component()->SendScintilla(Sci::SCI_GETCURRENTPOS);
        return {int(component()->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, byte)),
                int(component()->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL, byte)) + 5};
    }
    // The tests compare the result as a list with one entry per undo step, so a list of one string
    // states both the text after undoing and that a single step was enough.
    QStringList undoAll() { return corvane::test::undoAll(*view); }
    // Lines "1" to "count", with the view's scroll bar laid out for them.
    void addNumberedLines(int count)
    {
        QStringList lines;
        for (int i = 1; i <= count; ++i)
            lines << QString::number(i);
        view->addStrings(lines);
        QApplication::processEvents();
    }
};

QString withNul(const char *before, const char *after)
{
    // The NUL is added as a QChar because fromUtf8 on a plain char pointer ends at the first zero
    // byte and would drop the rest of the line.
    return QString::fromUtf8(before) + QChar(u'\0') + QString::fromUtf8(after);
}

// "a", U+1F600 (two units), tab, "b", U+0000, "c": columns 1, 2-3, 4, 5, 6, 7.
const QString kMixedLine = withNul("a\xF0\x9F\x98\x80\tb", "c");

} // namespace

TEST_F(Editor, NewViewHasNoLines)
{
    EXPECT_EQ(view->lineCount(), 0);
    EXPECT_EQ(view->text(), QString());
    EXPECT_TRUE(view->lines().isEmpty());
    view->selectAll();
    EXPECT_FALSE(view->selAvail());
    EXPECT_EQ(view->caretXY(), (TextPosition{1, 1}));
    EXPECT_FALSE(view->canUndo());
}

TEST_F(Editor, ColumnsCountUtf16UnitsWhateverTheBytes)
{
    view->addStrings({kMixedLine, QStringLiteral("xyz")});
    ASSERT_EQ(view->lines(), (QStringList{kMixedLine, QStringLiteral("xyz")}));
    EXPECT_EQ(view->line(1).size(), 7);
    EXPECT_EQ(view->line(1).at(5), QChar(u'\0'));

    // The line has seven units, so column 8 is the place after the last one, and 100 is cut back
    // to it. Column 3 would split U+1F600 and falls back to 2, and 0 is raised to 1.
    const struct {
        int64_t column;
        int64_t expected;
    } moves[] = {{1, 1}, {2, 2}, {3, 2} /* inside U+1F600 */, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {100, 8}, {0, 1}};
    view->setCaretY(1);
    for (const auto &m : moves) {
        view->setCaretX(m.column);
        EXPECT_EQ(view->caretXY(), (TextPosition{m.expected, 1})) << m.column;
    }

    // The component places typed text at the same place.
    view->setCaretX(4);
    QTest::keyClicks(component(), QStringLiteral("Q"));
    EXPECT_EQ(view->line(1), withNul("a\xF0\x9F\x98\x80Q\tb", "c"));
    EXPECT_EQ(view->caretXY(), (TextPosition{5, 1}));

    // Selection ends map the same way, and the NUL survives reading.
    view->setSelection({2, 1}, {8, 1});
    // With the Q typed in, the NUL is at column 7 and "c" at column 8. The end of a selection is
    // exclusive, so the NUL is the last unit read.
    EXPECT_EQ(view->selText(), withNul("\xF0\x9F\x98\x80Q\tb", ""));
    EXPECT_EQ(view->blockBegin(), (TextPosition{2, 1}));
    EXPECT_EQ(view->blockEnd(), (TextPosition{8, 1}));

    // A line change keeps the column as far as the new line allows.
    view->setCaretX(8);
    view->setCaretY(2);
    // "xyz" has three units, so column 8 is cut to 4, the place after the z.
    EXPECT_EQ(view->caretXY(), (TextPosition{4, 2}));
    view->setCaretY(99);
    // A line number past the end leads to the last line, which the caret is already on.
    EXPECT_EQ(view->caretXY(), (TextPosition{4, 2}));
}

TEST_F(Editor, SelTextReadJoinsLinesWithCrLfInEitherDirection)
{
    view->addStrings({"ab", "cd", "ef"});
    view->setSelection({2, 1}, {2, 3});
    EXPECT_EQ(view->selText(), QStringLiteral("b\r\ncd\r\ne"));
    view->setSelection({2, 3}, {2, 1});
    EXPECT_EQ(view->selText(), QStringLiteral("b\r\ncd\r\ne"));
    // blockBegin is the earlier end in the text, here the caret, even though the selection was
    // made backwards.
    EXPECT_EQ(view->blockBegin(), (TextPosition{2, 1}));
    view->selectAll();
    EXPECT_EQ(view->selText(), QStringLiteral("ab\r\ncd\r\nef"));
    EXPECT_EQ(view->caretXY(), (TextPosition{3, 3}));
    view->setSelection({2, 2}, {2, 2});
    EXPECT_EQ(view->selText(), QString());
    EXPECT_FALSE(view->selAvail());
}

TEST_F(Editor, SelTextWriteBreaksAtCrLfLoneCrAndLoneLfAsOneUndoStep)
{
    const struct {
        const char *what;
        TextPosition anchor, caret;
        QString inserted;
        QStringList lines;
        TextPosition caretAfter;
    } cases[] = {
        {"CR LF at caret", {3, 1}, {3, 1}, "1\r\n2", {"ab1", "2cdef"}, {2, 2}},
        {"lone CR", {3, 1}, {3, 1}, "1\r2", {"ab1", "2cdef"}, {2, 2}},
        {"lone LF", {3, 1}, {3, 1}, "1\n2", {"ab1", "2cdef"}, {2, 2}},
        {"LF CR is two", {3, 1}, {3, 1}, "1\n\r2", {"ab1", "", "2cdef"}, {2, 3}},
        {"mixed over a selection", {5, 1}, {3, 1}, "X\rY\nZ\r\nW", {"abX", "Y", "Z", "Wef"}, {2, 4}},
        {"final break", {7, 1}, {7, 1}, "x\r\n", {"abcdefx", ""}, {1, 2}},
        {"empty text over a selection", {2, 1}, {6, 1}, "", {"af"}, {2, 1}},
        {"non-BMP and NUL", {1, 1}, {1, 1}, withNul("\xF0\x9F\x98\x80", "\n"), {withNul("\xF0\x9F\x98\x80", ""), "abcdef"}, {1, 2}},
    };
    for (const auto &c : cases) {
        view->clearAll();
        // addStrings leaves no undo step, so what undoAll finds later comes from setSelText alone.
        // Filling the view through setSelText would add a second step and break the comparison.
        view->addStrings({"abcdef"});
        view->setSelection(c.anchor, c.caret);
        view->setSelText(c.inserted);
        EXPECT_EQ(view->lines(), c.lines) << c.what;
        EXPECT_EQ(view->caretXY(), c.caretAfter) << c.what;
        EXPECT_FALSE(view->selAvail()) << c.what;
        EXPECT_EQ(undoAll(), QStringList{"abcdef"}) << c.what;
    }
}

TEST_F(Editor, WritingNothingAtTheCaretIsStillAnUndoStep)
{
    view->setSelText(QString());
    EXPECT_EQ(view->lineCount(), 0);
    // One entry means that a step was recorded although the text stayed empty and the view still
    // counts no lines.
    EXPECT_EQ(undoAll(), QStringList{""});
}

TEST_F(Editor, TextJoinsLinesWithCrLf)
{
    view->addStrings({""});
    EXPECT_EQ(view->lineCount(), 1);
    // One empty line reads the same as no line, so lineCount is needed to tell them apart. The
    // second empty line brings the first break, since breaks stand between lines.
    EXPECT_EQ(view->text(), QString());
    view->addStrings({""});
    EXPECT_EQ(view->lineCount(), 2);
    EXPECT_EQ(view->text(), QStringLiteral("\r\n"));
}

TEST_F(Editor, AddStringsAppendsLinesOfTheirOwnOutsideTheUndoHistory)
{
    // Never held text: exactly the lines.
    view->addStrings({"a", "b"});
    EXPECT_EQ(view->lines(), (QStringList{"a", "b"}));
    EXPECT_FALSE(view->canUndo());

    // One empty line left by deleting everything: the first new line is line 2.
    view->selectAll();
    view->setSelText(QString());
    EXPECT_EQ(view->lineCount(), 1);
    view->addStrings({"c"});
    EXPECT_EQ(view->lines(), (QStringList{"", "c"}));

    // Undo takes back the deletion only; the appended line stays.
    EXPECT_EQ(undoAll(), QStringList{"a\r\nb\r\nc"});
}

TEST_F(Editor, AddStringsKeepsCaretAndSelection)
{
    view->addStrings({"abc"});
    view->setSelection({1, 1}, {3, 1});
    // Appending happens at the end of the text, but neither the caret nor the anchor may follow it
    // there.
    view->addStrings({"d"});
    EXPECT_EQ(view->blockBegin(), (TextPosition{1, 1}));
    EXPECT_EQ(view->blockEnd(), (TextPosition{3, 1}));
    // An empty list adds nothing, unlike a list with one empty string, which adds a line.
    view->addStrings(QStringList{});
    EXPECT_EQ(view->lineCount(), 2);
}

TEST_F(Editor, ClearAllRemovesLinesAndHistory)
{
    // Written as an edit so that there is an undo step for clearAll to remove.
    view->setSelText(QStringLiteral("abc\r\n"));
    view->clearAll();
    EXPECT_EQ(view->lineCount(), 0);
    EXPECT_FALSE(view->canUndo());
}

TEST_F(Editor, TypedRunUndoesAsOneStepAndTabInsertsBlanks)
{
    view->setFocus();
    QTest::keyClicks(component(), QStringLiteral("hello"));
    EXPECT_EQ(view->lineCount(), 1);
    // Five key presses leave a single entry, so the run is undone as a whole.
    EXPECT_EQ(undoAll(), QStringList{""});

    view->clearAll();
    view->addStrings({"ab"});
    view->setCaretX(1);
    QTest::keyClick(component(), Qt::Key_Tab);
    EXPECT_EQ(view->line(1), QStringLiteral("        ab"));
}

TEST_F(Editor, EnterKeepsTheIndentationOfTheNearestNonEmptyLineAbove)
{
    view->addStrings({"    ab", ""});
    view->setCaretY(2);
    QTest::keyClick(component(), Qt::Key_Return);
    EXPECT_EQ(view->lines(), (QStringList{"    ab", "", "    "}));
    EXPECT_EQ(view->caretXY(), (TextPosition{5, 3}));
    // The line break typed is CR LF like the rest.
    EXPECT_EQ(view->text(), QStringLiteral("    ab\r\n\r\n    "));
}

TEST_F(Editor, CaretMovesScrollAsLittleAsPossible)
{
    QStringList many;
    for (int i = 1; i <= 200; ++i)
        many << QString::number(i);
    view->addStrings(many);
    const int64_t rows = view->linesInWindow();
    // The positions below are worked out from the number of visible rows, which varies with the
    // font; with very few rows they would prove nothing.
    ASSERT_GT(rows, 5);
    view->setCaretY(1);
    ASSERT_EQ(view->topLine(), 1);

    // Just below the window: the line becomes the bottom line.
    view->setCaretY(rows + 5);
    // If line rows + 5 is at the bottom, the top line is (rows + 5) - rows + 1 = 6, whatever the
    // window holds.
    EXPECT_EQ(view->topLine(), 6);

    // Out of sight: near the middle. In view: no vertical scrolling.
    view->gotoLineAndCenter(100);
    EXPECT_EQ(view->caretXY(), (TextPosition{1, 100}));
    EXPECT_EQ(view->topLine(), 100 - rows / 2);
    const int64_t top = view->topLine();
    view->gotoLineAndCenter(top + 1);
    EXPECT_EQ(view->topLine(), top);

    // Near the end the scrolling stops at the last line.
    view->gotoLineAndCenter(200);
    // The last line is not scrolled above the bottom row: with 20 rows the top line stops at 181
    // rather than 190.
    EXPECT_EQ(view->topLine(), 200 - rows + 1);
}

TEST_F(Editor, WordWrapKeepsTextTopLineAndCaretInView)
{
    // More than 300 characters do not fit the 400 pixel window, so each line takes several rows
    // once wrapped and the rows no longer match the line numbers.
    QStringList longLines;
    for (int i = 1; i <= 100; ++i)
        longLines << QString::number(i) + QString(300, QLatin1Char('w')) + QStringLiteral(" tail");
    view->addStrings(longLines);
    view->setCaretY(100);
    view->gotoLineAndCenter(30);
    const int64_t top = view->topLine();
    ASSERT_GT(top, 1);
    // The caret is put on the top line so that it stays visible after wrapping; otherwise keeping
    // it in view could move the top line and hide what is tested here.
    view->setCaretY(top);
    ASSERT_EQ(view->topLine(), top);

    view->setWordWrap(true);
    EXPECT_TRUE(view->wordWrap());
    EXPECT_EQ(view->topLine(), top);
    EXPECT_EQ(view->lines(), longLines);
    EXPECT_EQ(view->caretXY(), (TextPosition{1, top}));

    view->setWordWrap(false);
    EXPECT_EQ(view->topLine(), top);
    EXPECT_EQ(view->lines(), longLines);

    // A caret near the bottom that the wrapped lines would push out of the
    // window is kept in view.
    const int64_t bottom = top + view->linesInWindow() - 1;
    view->setCaretY(bottom);
    ASSERT_EQ(view->topLine(), top);
    view->setWordWrap(true);
    const long caret = component()->SendScintilla(Sci::SCI_GETCURRENTPOS);
    // Visibility is checked in pixels, because wrapped rows cannot be counted from line numbers.
    const long y = component()->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL, caret);
    EXPECT_GE(y, 0);
    EXPECT_LT(y, component()->viewport()->height());
    EXPECT_EQ(view->caretXY(), (TextPosition{1, bottom}));
}

TEST_F(Editor, SelectedTextCannotBeDraggedAndNothingIsDropped)
{
    view->addStrings({"abcdef"});
    view->setFocus();
    const QPoint inside = pointOf({4, 1});
    // Set after pointOf, which has just collapsed the selection to the point it measured. The
    // pressed point lies inside the selected "bcde", where a drag would normally start.
    view->setSelection({2, 1}, {6, 1});
    QTest::mousePress(component()->viewport(), Qt::LeftButton, {}, inside);
    // An ordinary click: the caret where the mouse went, nothing selected.
    EXPECT_FALSE(view->selAvail());
    EXPECT_EQ(view->caretXY(), (TextPosition{4, 1}));
    QTest::mouseRelease(component()->viewport(), Qt::LeftButton, {}, inside);

    QMimeData data;
    data.setText(QStringLiteral("dropped"));
    QDragEnterEvent enter(inside, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(component()->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    // The drop is sent even though the drag was refused on entering, so the text must be protected
    // by the drop handling as well.
    QDropEvent drop(QPointF(inside), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(component()->viewport(), &drop);
    EXPECT_EQ(view->lines(), QStringList{"abcdef"});
}

TEST_F(Editor, SavesUtf16LittleEndianWithMarkAndCrLf)
{
    corvane::test::TempFolder folder;
    const QString empty = folder.file("empty.txt");
    view->saveToFile(empty);
    // An empty text still gets its mark, so the file has two bytes and not none.
    EXPECT_EQ(corvane::test::readAll(empty), QByteArray("\xFF\xFE", 2));

    view->addStrings({"x", "y"});
    const QString two = folder.file("two.txt");
    view->saveToFile(two);
    // The length is given because of the zero bytes: a mark of two bytes and four units of two
    // bytes make 10. No break follows the last line.
    EXPECT_EQ(corvane::test::readAll(two), QByteArray("\xFF\xFE" "x\0\r\0\n\0y\0", 10));

    view->clearAll();
    view->addStrings({QString::fromUtf8("\xF0\x9F\x98\x80")});
    view->saveToFile(two);
    // The pair D83D DE00 is written unit by unit, each with its low byte first, not as the four
    // bytes that the component holds.
    EXPECT_EQ(corvane::test::readAll(two), QByteArray("\xFF\xFE\x3D\xD8\x00\xDE", 6));
}

TEST_F(Editor, AccessibilityIsPlainAndQuietUntilAssistiveTechnologyStarts)
{
    component()->setAccessibleName(QStringLiteral("Joined text"));
    view->addStrings({"abc", "de"});
    view->setFocus();
    // Counts the component's change signals, which stay silent until assistive technology is
    // switched on.
    QSignalSpy reportedChanges(component(), &QsciScintilla::textChanged);

    // Plain: no text interface that would count characters on each caret
    // move, and typed text is not reported.
    QAccessibleInterface *plain = QAccessible::queryAccessibleInterface(component());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->role(), QAccessible::EditableText);
    EXPECT_EQ(plain->text(QAccessible::Name), QStringLiteral("Joined text"));
    EXPECT_EQ(plain->textInterface(), nullptr);
    QTest::keyClicks(component(), QStringLiteral("x"));
    EXPECT_EQ(reportedChanges.count(), 0);

    // Once assistive technology runs, the component's own interface reads
    // the text and every change is reported.
    corvane::assistiveTechnologyChanged(true);
    // The interface has to be asked for again after the switch, as the one obtained before is the
    // plain one without a text interface.
    QAccessibleInterface *full = QAccessible::queryAccessibleInterface(component());
    QTest::keyClicks(component(), QStringLiteral("y"));
    // Switched off before the fatal checks, because a failing ASSERT leaves the test at once and
    // the setting, which is not part of the view, would stay on for later tests.
    corvane::assistiveTechnologyChanged(false);
    ASSERT_NE(full, nullptr);
    ASSERT_NE(full->textInterface(), nullptr);
    // "abc", CR LF and "de" make seven characters, and the typed x and y make nine. The x counts
    // although it was typed while nothing was reported.
    EXPECT_EQ(full->textInterface()->characterCount(), 9);
    EXPECT_EQ(full->text(QAccessible::Name), QStringLiteral("Joined text"));
    EXPECT_EQ(reportedChanges.count(), 1);
    QTest::keyClicks(component(), QStringLiteral("z"));
    // After switching off, the z must not be reported, so the count stays at the one for y.
    EXPECT_EQ(reportedChanges.count(), 1);
}

TEST_F(Editor, GutterFollowsTheLineCountAfterUndo)
{
    // Measured on the empty view and used as the reference, because the width in pixels depends on
    // the font.
    const long emptyWidth = component()->SendScintilla(Sci::SCI_GETMARGINWIDTHN, 0UL);
    QString many;
    for (int i = 0; i < 100000; ++i)
        many += QStringLiteral("\r\n");
    // 100000 breaks make 100001 lines, whose numbers of six digits need a wider margin.
    view->setSelText(many);
    EXPECT_GT(component()->SendScintilla(Sci::SCI_GETMARGINWIDTHN, 0UL), emptyWidth);
    view->undo();
    // Lets pending events run before the width is read, so that an update made after the undo is
    // counted too.
    QApplication::processEvents();
    EXPECT_EQ(component()->SendScintilla(Sci::SCI_GETMARGINWIDTHN, 0UL), emptyWidth);
}

TEST_F(Editor, EndKeyStopsAfterTheTextThenAtTheLineEnd)
{
    view->addStrings({"  abc   ", "    ", "xyz"});
    view->setFocus();
    // In "  abc   " the text ends before column 6 and the line before column 9, so repeated
    // presses alternate between the two. Without trailing blanks, as in "xyz", both places are the
    // same and the caret stays.
    const struct {
        TextPosition from;
        QList<int64_t> columnsAfterEachEnd;
    } cases[] = {
        {{1, 1}, {6, 9, 6}},
        {{8, 1}, {6, 9}},
        {{2, 2}, {5, 5}}, // blanks only
        {{1, 3}, {4, 4}},
    };
    for (const auto &c : cases) {
        view->setCaretY(c.from.line);
        view->setCaretX(c.from.column);
        for (int64_t column : c.columnsAfterEachEnd) {
            QTest::keyClick(component(), Qt::Key_End);
            EXPECT_EQ(view->caretXY(), (TextPosition{column, c.from.line})) << c.from.line << ":" << c.from.column;
        }
    }
    // Shift+End selects up to the same place.
    view->setCaretY(1);
    view->setCaretX(2);
    QTest::keyClick(component(), Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(view->selText(), QStringLiteral(" abc"));
    QTest::keyClick(component(), Qt::Key_End, Qt::ShiftModifier);
    // The second press moves the caret only; the anchor stays at column 2, so the selection grows
    // over the trailing blanks.
    EXPECT_EQ(view->selText(), QStringLiteral(" abc   "));
    // Ctrl+End still goes to the end of the text.
    QTest::keyClick(component(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view->caretXY(), (TextPosition{4, 3}));
}

TEST_F(Editor, TabAlignsWithTheNextWordOfTheLineAboveElseInsertsBlanksToTheNextStop)
{
    view->addStrings({"int   x = 5;", "", "\tafter", "", "short", "abcdefghij"});
    view->setFocus();
    view->setCaretY(2);
    QTest::keyClick(component(), Qt::Key_Tab);
    // Caret columns count from 1: the x follows six characters and so stands at column 7, with =
    // at 9 and 5 at 11.
    EXPECT_EQ(view->caretXY(), (TextPosition{7, 2})) << "under x";
    QTest::keyClick(component(), Qt::Key_Tab);
    EXPECT_EQ(view->caretXY(), (TextPosition{9, 2})) << "under =";
    QTest::keyClick(component(), Qt::Key_Tab);
    EXPECT_EQ(view->caretXY(), (TextPosition{11, 2})) << "under 5";
    // No word further right above: a plain tab of blanks to the next stop.
    QTest::keyClick(component(), Qt::Key_Tab);
    // After the third Tab ten blanks stand before the caret. Stops lie eight columns apart, so the
    // fourth Tab adds six more and reaches 16.
    EXPECT_EQ(view->line(2), QString(16, QLatin1Char(' ')));

    // A tab in the line above counts to its stop.
    view->setCaretY(4);
    QTest::keyClick(component(), Qt::Key_Tab);
    EXPECT_EQ(view->line(4), QString(8, QLatin1Char(' ')));

    // Text right of the caret moves along; a short line above aligns nothing.
    view->setCaretY(6);
    view->setCaretX(3);
    QTest::keyClick(component(), Qt::Key_Tab);
    // Two characters precede the caret and "short" has no word start further right, so six blanks
    // fill up to the stop at eight.
    EXPECT_EQ(view->line(6), QStringLiteral("ab") + QString(6, QLatin1Char(' ')) + QStringLiteral("cdefghij"));
}

TEST_F(Editor, BlanksOfASmartTabUndoWithTheTypingAroundThem)
{
    view->addStrings({"one two"});
    view->setCaretY(1);
    view->setCaretX(8);
    view->setFocus();
    QTest::keyClick(component(), Qt::Key_Return);
    QTest::keyClicks(component(), QStringLiteral("x"));
    // The x ends at display column 1 and "two" begins at 4, so Tab inserts three blanks. They must
    // join the typing step: a step of their own would give undoAll more than one entry.
    QTest::keyClick(component(), Qt::Key_Tab);
    QTest::keyClicks(component(), QStringLiteral("y"));
    EXPECT_EQ(view->lines(), (QStringList{"one two", "x   y"}));
    EXPECT_EQ(undoAll(), QStringList{"one two"});
}

namespace {
// The option is filled in by hand because QScrollBar's own method for it is protected. The result
// holds only for the current scroll position, so callers ask again after each move.
QRect scrollBarHandle(QScrollBar *bar)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
}
} // namespace

TEST_F(Editor, PagesMoveOneLineLessThanAWindowByKeyAndByScrollBar)
{
    addNumberedLines(300);
    view->setCaretY(1);
    view->setFocus();
    const int64_t rows = view->linesInWindow();
    ASSERT_GT(rows, 3);

    QTest::keyClick(component(), Qt::Key_PageDown);
    // One line of the old page stays visible: with 20 rows the top line goes from 1 to 20, the
    // line that was at the bottom.
    EXPECT_EQ(view->topLine(), 1 + (rows - 1));
    QTest::keyClick(component(), Qt::Key_PageUp);
    EXPECT_EQ(view->topLine(), 1);

    // A click on the scroll bar below and above its handle.
    QScrollBar *bar = component()->verticalScrollBar();
    // Three pixels past the handle is the free part of the bar, where a click pages instead of
    // gripping the handle.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, scrollBarHandle(bar).bottom() + 3));
    EXPECT_EQ(view->topLine(), 1 + (rows - 1));
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, scrollBarHandle(bar).bottom() + 3));
    EXPECT_EQ(view->topLine(), 1 + 2 * (rows - 1));
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, scrollBarHandle(bar).top() - 3));
    EXPECT_EQ(view->topLine(), 1 + (rows - 1));

    // Near the end a page reaches the last line all the same.
    view->gotoLineAndCenter(300 - rows);
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, scrollBarHandle(bar).bottom() + 3));
    EXPECT_EQ(view->topLine(), 300 - rows + 1);
}

TEST_F(Editor, DraggingTheScrollBarShowsTheTopLine)
{
    addNumberedLines(1000);
    QScrollBar *bar = component()->verticalScrollBar();
    // The grip is measured before the press and the moves are counted from it, since the handle
    // itself travels with the mouse.
    const QPoint grip = scrollBarHandle(bar).center();
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    for (int step = 1; step <= 3; ++step) {
        QTest::mouseMove(bar, grip + QPoint(0, 20 * step));
        ASSERT_GT(view->topLine(), 1);
        EXPECT_TRUE(QToolTip::isVisible());
        // Compared with the current top line at each step, so a tip that keeps the number from the
        // start of the drag fails.
        EXPECT_EQ(QToolTip::text(), QStringLiteral("Top Line: %1").arg(view->topLine())) << step;
    }
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + QPoint(0, 60));
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(Editor, InputMethodsSeeTheCaretsLine)
{
    // Without a blank line the component's own paragraph would be all the text.
    const QString second = QString::fromUtf8("x\xF0\x9F\x98\x80yz");
    view->addStrings({"first", second, "third"});
    QWidget *editor = component();
    view->setSelection({3, 1}, {5, 2}); // the caret after the y
    EXPECT_EQ(editor->inputMethodQuery(Qt::ImSurroundingText).toString(), second);
    // Input methods count from 0 and in UTF-16 units: x, the two units of U+1F600 and y stand
    // before the caret, which gives 4 for column 5.
    EXPECT_EQ(editor->inputMethodQuery(Qt::ImCursorPosition).toInt(), 4);
    // The anchor on the line above counts from the caret's line start.
    EXPECT_EQ(editor->inputMethodQuery(Qt::ImAnchorPosition).toInt(), 0);
    // The selection begins on the line above, but only its part within the caret's line is given,
    // so that it agrees with the surrounding text and the anchor at 0.
    EXPECT_EQ(editor->inputMethodQuery(Qt::ImCurrentSelection).toString(), second.left(4));

    view->setSelection({2, 2}, {2, 2});
    EXPECT_EQ(editor->inputMethodQuery(Qt::ImCursorPosition).toInt(), 1);
    EXPECT_EQ(editor->inputMethodQuery(Qt::ImAnchorPosition).toInt(), 1);
    EXPECT_EQ(editor->inputMethodQuery(Qt::ImCurrentSelection).toString(), QString());
}

TEST_F(Editor, TextScrolledSidewaysNeverDrawsOverTheGutter)
{
    // Lines with a control character (drawn as a box) between long runs of
    // text, as a binary file has them, scrolled so that the box of each line
    // is in sight and the run before it stands across the left edge of the
    // text.
    QStringList lines;
    // Alternates between U+0000 and U+0001, so that both kinds of control character are drawn next
    // to each other.
    for (int i = 0; i < 30; ++i)
        lines << QString(300, 'x') + QChar(i % 2 ? 0x01 : 0) + QString(300, 'y');
    view->addStrings(lines);
    QApplication::processEvents();
    long textStart = component()->SendScintilla(Sci::SCI_GETMARGINLEFT);
    // Adds the widths of margins 0 to 4 to the blank strip before the text, which gives the pixel
    // column where text may begin.
    for (unsigned long margin = 0; margin < 5; ++margin)
        textStart += component()->SendScintilla(Sci::SCI_GETMARGINWIDTHN, margin);
    const auto gutter = [&] {
        return component()->viewport()->grab().toImage().copy(0, 0, int(textStart), component()->viewport()->height());
    };
    // The gutter before any sideways scrolling is the reference; text drawn over it later would
    // change at least one pixel.
    const QImage unscrolled = gutter();
    const long box = component()->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, 300L) - textStart;
    for (long before : {50L, 150L}) {
        // If the box stands 2400 pixels into the text, for example, an offset of 2350 shows it 50
        // pixels right of the gutter, with the long run before it cut by the edge.
        component()->SendScintilla(Sci::SCI_SETXOFFSET, static_cast<unsigned long>(box - before));
        EXPECT_EQ(gutter(), unscrolled) << "the box " << before << " pixels right of the gutter";
    }
}
