// Lone surrogates in the editable view: held as three bytes that the editor
// component takes for three broken characters, they must stay one unit while
// the user moves, selects, deletes, types over, copies and pastes them, and
// in a block; no byte of one may be left behind alone.
#include "undo_history.h"
#include "manualjoin/editorencoding.h"
#include "manualjoin/editorview.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using corvane::EditorView;
using corvane::TextPosition;
using Sci = QsciScintillaBase;

namespace {

const QChar kHigh(0xD800);
const QChar kLow(0xDFFF);

struct LoneSurrogates : ::testing::Test {
    std::unique_ptr<EditorView> view = std::make_unique<EditorView>();

    void SetUp() override
    {
        view->resize(400, 300);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        view->setFocus();
    }

    QsciScintilla *component() const { return view->component(); }
    // The text as the view holds it, a line "a", U+D800, "b" and one more.
    void start(const QStringList &lines = {QString("a") + kHigh + "b", QString("c") + kLow + "d"})
    {
        view->clearAll();
        view->addStrings(lines); // not in the undo history
    }
    // The caret there, and the column remembered for Up, Down and blocks.
    void caretAt(TextPosition p)
    {
        view->setCaretY(p.line);
        view->setCaretX(p.column);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(component(), k, modifiers); }
    // Every byte of the view stands in a character.
    void expectNoBrokenBytes(const char *what)
    {
        const long length = component()->SendScintilla(Sci::SCI_GETLENGTH);
        const auto *bytes = reinterpret_cast<const unsigned char *>(
            component()->SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER));
        for (long at = 0; at < length;) {
            const int n = corvane::editorSequenceLength(bytes + at, length - at);
            ASSERT_GT(n, 0) << what << ": a byte that starts no character at " << at;
            at += n;
        }
        // And no selection end inside a character.
        const long caret = component()->SendScintilla(Sci::SCI_GETCURRENTPOS);
        EXPECT_TRUE(caret == 0 || caret == length || (bytes[caret] & 0xC0) != 0x80) << what << " caret at " << caret;
    }
};

} // namespace

TEST_F(LoneSurrogates, ArrowsAndShiftArrowsStepOverOneAsOneUnit)
{
    start();
    caretAt({2, 1});
    key(Qt::Key_Right);
    EXPECT_EQ(view->caretXY(), (TextPosition{3, 1}));
    key(Qt::Key_Left);
    EXPECT_EQ(view->caretXY(), (TextPosition{2, 1}));
    key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(view->selText(), QString(kHigh));
    expectNoBrokenBytes("shift right");
    key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_FALSE(view->selAvail());
    // Up and Down land by the column's place on the screen.
    caretAt({3, 1});
    key(Qt::Key_Down);
    expectNoBrokenBytes("down");
    key(Qt::Key_Up);
    expectNoBrokenBytes("up");
}

TEST_F(LoneSurrogates, DeletingOrTypingOverOneTakesItWholeAndUndoesInOneStep)
{
    const QString original = QString("a") + kHigh + "b\r\nc" + kLow + "d";
    const struct {
        const char *what;
        TextPosition caret;
        std::function<void(LoneSurrogates &)> edit;
        QString after;
    } cases[] = {
        {"Backspace after it", {3, 1}, [](LoneSurrogates &t) { t.key(Qt::Key_Backspace); },
         QString("ab\r\nc") + kLow + "d"},
        {"Delete before it", {2, 2}, [](LoneSurrogates &t) { t.key(Qt::Key_Delete); }, QString("a") + kHigh + "b\r\ncd"},
        {"typed over in overtype mode", {2, 1},
         [](LoneSurrogates &t) {
             t.key(Qt::Key_Insert);
             QTest::keyClicks(t.component(), "x");
             t.key(Qt::Key_Insert);
         },
         QString("axb\r\nc") + kLow + "d"},
        {"a selection of it replaced", {2, 1},
         [](LoneSurrogates &t) {
             t.key(Qt::Key_Right, Qt::ShiftModifier);
             QTest::keyClicks(t.component(), "y");
         },
         QString("ayb\r\nc") + kLow + "d"},
    };
    for (const auto &c : cases) {
        start();
        caretAt(c.caret);
        c.edit(*this);
        EXPECT_EQ(view->text(), c.after) << c.what;
        expectNoBrokenBytes(c.what);
        EXPECT_EQ(corvane::test::undoAll(*view), QStringList{original}) << c.what;
        expectNoBrokenBytes(c.what);
    }
}

TEST_F(LoneSurrogates, ABlockDeletesEachLinesOneAndTypesOnEachLine)
{
    // The component draws each byte of one as a box of the same width, so the
    // block's column is the same place on every line.
    const QStringList lines{QString("a") + kHigh + "b", QString("c") + kLow + "d", QString("e") + QChar(0xDBFF) + "g"};
    for (const Qt::Key deleting : {Qt::Key_Backspace, Qt::Key_Delete}) {
        start(lines);
        // Three carets after them for Backspace, before them for Delete.
        caretAt({deleting == Qt::Key_Backspace ? 3 : 2, 1});
        key(Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
        key(Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
        ASSERT_EQ(view->selections().size(), 3u);
        key(deleting);
        EXPECT_EQ(view->lines(), (QStringList{"ab", "cd", "eg"})) << deleting;
        expectNoBrokenBytes("deleting in a block");
        QTest::keyClicks(component(), "Z");
        EXPECT_EQ(view->lines(), (QStringList{"aZb", "cZd", "eZg"})) << deleting;
        EXPECT_EQ(corvane::test::undoAll(*view).last(), lines.join("\r\n")) << deleting;
        expectNoBrokenBytes("undone");
    }
}

TEST_F(LoneSurrogates, AClickOnOneNeverPutsTheCaretInsideIt)
{
    start();
    const long before = component()->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, 1L);
    const long after = component()->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, 4L);
    const int y = int(component()->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL, 1L)) + 5;
    for (long x = before; x <= after; ++x) {
        QTest::mouseClick(component()->viewport(), Qt::LeftButton, {}, QPoint(int(x), y));
        const TextPosition caret = view->caretXY();
        EXPECT_TRUE(caret == (TextPosition{2, 1}) || caret == (TextPosition{3, 1})) << x;
        expectNoBrokenBytes("click");
    }
}

TEST_F(LoneSurrogates, CopiedAndPastedInTheProgramTheyStayTheSameUnit)
{
    start();
    view->setSelection({1, 1}, {4, 1});
    component()->copy();
    caretAt({4, 2});
    component()->paste();
    EXPECT_EQ(view->lines(), (QStringList{QString("a") + kHigh + "b", QString("c") + kLow + "da" + kHigh + "b"}));
    expectNoBrokenBytes("paste");
    QApplication::clipboard()->clear();
}
