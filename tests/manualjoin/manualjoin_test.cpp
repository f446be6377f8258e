// The manual join page: adding files at the caret and at the end, the undo
// history they leave, saving, word wrap, cancelled dialogs and failures.
#include "page_fixture.h"
#include "manualjoin/editorview.h"
#include "manualjoin/editortext.h"
#include "textcore/textfile.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using corvane::TextPosition;
using corvane::test::readAll;

// Compares the freshly shown page with its expected starting state: texts, accessible names,
// layout, an empty document and the two dialogs' settings.
TEST_F(ManualJoin, PageHoldsItsControlsAndAnEmptyDocument)
{
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet4);
    EXPECT_EQ(form->BitBtn30->text(), QStringLiteral("Add File to the end"));
    EXPECT_EQ(form->BitBtn28->text(), QStringLiteral("Add File at Cursor"));
    EXPECT_EQ(form->BitBtn29->text(), QStringLiteral("Save File"));
    EXPECT_EQ(form->CheckBox3->text(), QStringLiteral("Word Wrap"));
    EXPECT_FALSE(form->CheckBox3->isChecked());
    // The casts give the braced list one element type. Without them the mixed pointer types could
    // not form a single list to loop over.
    for (QWidget *w : {static_cast<QWidget *>(form->BitBtn30), static_cast<QWidget *>(form->BitBtn28),
                       static_cast<QWidget *>(form->BitBtn29), static_cast<QWidget *>(form->CheckBox3),
                       static_cast<QWidget *>(document->component())})
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();

    // The document covers the panel and its caption.
    EXPECT_EQ(document->objectName(), QStringLiteral("SynEdit3"));
    EXPECT_EQ(document->parentWidget(), form->Panel7);
    EXPECT_TRUE(document->isVisible());
    // Both rectangles are in Panel7's coordinates, since a child's geometry is relative to its
    // parent, so equality means that the view fills the panel exactly.
    EXPECT_EQ(document->geometry(), form->Panel7->rect());
    auto *caption = form->Panel7->findChild<QLabel *>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QStringLiteral("Loading File ..."));
    EXPECT_TRUE(document->geometry().contains(caption->geometry()));
    // Bars above and below the document.
    EXPECT_LT(form->Panel6->geometry().bottom(), form->Panel7->geometry().top());
    EXPECT_LT(form->Panel7->geometry().bottom(), form->Panel8->geometry().top());
    EXPECT_GT(form->CheckBox3->geometry().left(), form->BitBtn28->geometry().right());

    // No lines at all is a different state from one empty line. Appending to the first adds no
    // blank line in front, while appending to the second keeps it.
    EXPECT_EQ(document->lineCount(), 0);
    EXPECT_FALSE(document->wordWrap());
    EXPECT_EQ(form->SynEdit4->count(), 0);
    EXPECT_EQ(form->OpenDialog5.kind, corvane::FileDialog::Kind::Open);
    EXPECT_TRUE(form->OpenDialog5.filter.isEmpty());
    EXPECT_EQ(form->SaveDialog3.kind, corvane::FileDialog::Kind::Save);
    EXPECT_TRUE(form->SaveDialog3.filter.isEmpty());
    EXPECT_FALSE(form->SaveDialog3.overwritePrompt);
}

TEST_F(ManualJoin, CancelledDialogsChangeNothing)
{
    // Filling the view this way must leave nothing to undo, or the canUndo check in the loop would
    // fail before any dialog had a part in it.
    document->addStrings({"abc", "def"});
    document->setSelection({2, 1}, {3, 2});
    // A widget reports hasFocus only while its window is active, so the window is activated and
    // waited for before focus is checked.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->CheckBox3->setFocus();
    ASSERT_TRUE(form->CheckBox3->hasFocus());

    const QString leftOver = file("left over.txt", "left over");
    for (QPushButton *add : {form->BitBtn28, form->BitBtn30}) {
        // The loader is filled again in each round, so that a count of 0 after the click shows
        // that this button emptied it and not the round before.
        form->SynEdit4->loadFromFile(leftOver);
        ASSERT_EQ(form->SynEdit4->count(), 1);
        // The answer has to be set before the click, because click() runs the button's handler,
        // dialog included, before it returns.
        dialogs.cancelFileDialog();
        add->click();
        EXPECT_EQ(form->SynEdit4->count(), 0) << "the loader is emptied before the dialog";
        EXPECT_EQ(document->lines(), (QStringList{"abc", "def"}));
        EXPECT_EQ(document->blockBegin(), (TextPosition{2, 1}));
        EXPECT_EQ(document->blockEnd(), (TextPosition{3, 2}));
        EXPECT_EQ(document->caretXY(), (TextPosition{3, 2}));
        EXPECT_FALSE(document->canUndo());
        // A completed add moves the focus into the document, so focus still on the check box shows
        // that a cancelled one stops before that step.
        EXPECT_TRUE(form->CheckBox3->hasFocus());
    }

    dialogs.cancelFileDialog();
    form->BitBtn29->click();
    // Two cancelled adds and one cancelled save make three dialogs.
    EXPECT_EQ(dialogs.fileDialogs.size(), 3u);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"left over.txt"}) << "nothing saved";
    EXPECT_TRUE(dialogs.scriptUsedUp());
    EXPECT_TRUE(dialogs.messages.empty());
}

// An add at the cursor leaves two undo steps, the insertion and then a rewrite of the whole text.
// The rewrite does not alter the text here, so the first Undo shows the same lines and the second
// brings back "abcdef".
TEST_F(ManualJoin, AddAtCursorLeavesTheInsertionAndTheRewriteToUndo)
{
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const QString inserted = file("in.txt", "X\r\nY");
    // Positions are column first, then line, both from 1. The second case selects backwards, from
    // column 5 to column 3, so "cd" is replaced: "ab" + "X", then "Y" + "ef".
    const struct {
        const char *what;
        TextPosition anchor, caret;
        QStringList after;
    } cases[] = {
        {"at the caret", {4, 1}, {4, 1}, {"abcX", "Ydef"}},
        {"over a selection", {5, 1}, {3, 1}, {"abX", "Yef"}},
    };
    for (const auto &c : cases) {
        document->clearAll();
        document->addStrings({"abcdef"});
        document->setSelection(c.anchor, c.caret);
        // Focus starts on the other add button, so finding it in the document afterwards shows
        // that the add moved it there.
        form->BitBtn30->setFocus();
        addAtCursor(inserted);
        EXPECT_EQ(document->lines(), c.after) << c.what;
        expectCaretAtEndWithNothingSelected();
        EXPECT_TRUE(document->component()->hasFocus()) << c.what;
        // First the rewrite (no change), then the insertion.
        const QString text = c.after.join("\r\n");
        EXPECT_EQ(undoAll(), (QStringList{text, "abcdef"})) << c.what;
    }
}

// Appending is not an undo step of its own. Only the rewrite after it and the edit made before it
// can be undone.
TEST_F(ManualJoin, AddToEndLeavesOnlyTheRewriteToUndo)
{
    document->addStrings({"abc"});
    // Column 1 is in front of the "a", so the edit turns "abc" into "Xabc" and gives the history
    // one step from before the append.
    document->setCaretX(1);
    document->setSelText(QStringLiteral("X"));
    addToEnd(file("in.txt", "d\ne"));
    EXPECT_EQ(document->lines(), (QStringList{"Xabc", "d", "e"}));
    expectCaretAtEndWithNothingSelected();
    // The appended lines stay when the edit before them is undone.
    EXPECT_EQ(undoAll(), (QStringList{"Xabc\r\nd\r\ne", "abc\r\nd\r\ne"}));
}

// An empty file has no lines to insert, yet the add still runs to its end: a selection is replaced
// by nothing and the caret goes to the end of the document.
TEST_F(ManualJoin, EmptyFileAtCursorRemovesOnlyASelection)
{
    const QString empty = file("empty.txt", "");
    // A document that never held text stays without lines.
    addAtCursor(empty);
    addToEnd(empty);
    EXPECT_EQ(document->lineCount(), 0);
    EXPECT_EQ(document->caretXY(), (TextPosition{1, 1}));
    EXPECT_TRUE(dialogs.failureReports.isEmpty());

    document->addStrings({"abcdef", "gh"});
    // Equal ends select nothing and only place the caret, so this add has nothing to remove.
    document->setSelection({2, 1}, {2, 1});
    addAtCursor(empty);
    EXPECT_EQ(document->lines(), (QStringList{"abcdef", "gh"}));
    expectCaretAtEndWithNothingSelected();

    // The end column is not part of the selection: columns 2 to 4, "bcd", go and "aef" stays.
    document->setSelection({2, 1}, {5, 1});
    addAtCursor(empty);
    EXPECT_EQ(document->lines(), (QStringList{"aef", "gh"}));
    expectCaretAtEndWithNothingSelected();
    EXPECT_EQ(form->SynEdit4->count(), 0);
}

// The caret stands after "abc". A break at the end of the file pushes "def" to a line of its own,
// whereas without one the file's last line runs straight into it, as in "2def".
TEST_F(ManualJoin, FinalBreakDecidesWhetherTheRestOfTheLineFollowsOnANewLine)
{
    const struct {
        const char *what;
        QByteArray file;
        QStringList after;
    } cases[] = {
        {"CR LF at the end", "12\r\n", {"abc12", "def"}},
        {"LF at the end", "12\n", {"abc12", "def"}},
        {"no break at the end", "1\r2", {"abc1", "2def"}},
    };
    for (const auto &c : cases) {
        document->clearAll();
        document->addStrings({"abcdef"});
        document->setSelection({4, 1}, {4, 1});
        addAtCursor(file("in.txt", c.file));
        EXPECT_EQ(document->lines(), c.after) << c.what;
        expectCaretAtEndWithNothingSelected();
    }
}

TEST_F(ManualJoin, TwoFilesAppendedToAnEmptyDocumentSaveWithOneBlankLineBetween)
{
    addToEnd(file("a.txt", "one\r\ntwo\r\n"));
    // The break after "two" opens an empty third line, which is where the caret would stand.
    EXPECT_EQ(document->lines(), (QStringList{"one", "two", ""}));
    // The appended file starts on a new line after that empty one and does not fill it, which is
    // where the blank line between the files comes from.
    addToEnd(file("b.txt", "three\r\n"));
    EXPECT_EQ(document->lines(), (QStringList{"one", "two", "", "three", ""}));
    expectCaretAtEndWithNothingSelected();
    EXPECT_EQ(document->caretXY(), (TextPosition{1, 5}));
    // Breaks are written between lines and none is added after the last. The final CR LF here
    // stands between "three" and the empty fifth line.
    EXPECT_EQ(saved(), utf16le("one\r\ntwo\r\n\r\nthree\r\n"));
}

TEST_F(ManualJoin, AppendingKeepsTheEmptyLineLeftByDeletingEverything)
{
    const QString in = file("in.txt", "x\r\ny");
    addToEnd(in);
    EXPECT_EQ(document->lines(), (QStringList{"x", "y"}));

    document->selectAll();
    document->setSelText(QString());
    addToEnd(in);
    EXPECT_EQ(document->lines(), (QStringList{"", "x", "y"}));

    // An empty file appends no line, not even a blank one.
    addToEnd(file("empty.txt", ""));
    EXPECT_EQ(document->lines(), (QStringList{"", "x", "y"}));
}

TEST_F(ManualJoin, AnyEncodingAndBreaksSaveAsUtf16LittleEndianWithCrLf)
{
    // The final LF leaves an empty line after "b", and "c" comes after it. This is the blank line
    // in the expected text.
    addToEnd(file("lf.txt", "a\nb\n"));
    addToEnd(file("cr.txt", "c\rd"));
    // UTF-16 big-endian with a character outside the BMP, and UTF-8 with mark.
    addToEnd(file("be.txt", QByteArray("\xFE\xFF\xD8\x3D\xDE\x00\x00\x0A\x00\x65", 10)));
    // The caret goes to the very start, so the UTF-8 file lands before "a", and its final CR keeps
    // "a" on a line of its own.
    document->setSelection({1, 1}, {1, 1});
    addAtCursor(file("utf8.txt", "\xEF\xBB\xBF\xC3\xA9\r"));
    // These four UTF-8 bytes are U+1F600, the same character that be.txt holds as the surrogate
    // pair D83D DE00.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    EXPECT_EQ(document->lines(),
              (QStringList{QString::fromUtf8("\xC3\xA9"), "a", "b", "", "c", "d", smile, "e"}));
    EXPECT_EQ(saved(), utf16le(QString::fromUtf8("\xC3\xA9\r\na\r\nb\r\n\r\nc\r\nd\r\n") + smile + "\r\ne"));
}

TEST_F(ManualJoin, SavingAnEmptyDocumentWritesTheMarkOnly)
{
    EXPECT_EQ(saved(), QByteArray("\xFF\xFE", 2));
}

TEST_F(ManualJoin, SavingTwiceGivesIdenticalFilesAndReplacesWithoutAQuestion)
{
    addToEnd(file("in.txt", "first\r\nsecond"));
    // The old content is longer than the new: 100 bytes against 28, the mark plus 13 units of two
    // bytes. A tail left from the old file would show in the comparison.
    const QString path = file("joined.txt", QByteArray(100, 'z'));
    dialogs.chooseFile(path);
    form->BitBtn29->click();
    const QByteArray once = readAll(path);
    EXPECT_EQ(once, utf16le("first\r\nsecond"));
    dialogs.chooseFile(path);
    form->BitBtn29->click();
    EXPECT_EQ(readAll(path), once);
    EXPECT_TRUE(dialogs.messages.empty());
    // The dialog opens with the name chosen last.
    EXPECT_EQ(dialogs.fileDialogs.back().fileName, path);
}

TEST_F(ManualJoin, FileThatCannotBeOpenedIsReportedAndChangesNothing)
{
    document->addStrings({"keep"});
    document->setSelection({2, 1}, {2, 1});
    const QString missing = folder.file("missing.txt");
    for (QPushButton *add : {form->BitBtn28, form->BitBtn30}) {
        // Reports pile up over the rounds, so they are cleared for the count of 1 to belong to
        // this button alone.
        dialogs.failureReports.clear();
        dialogs.chooseFile(missing);
        add->click();
        ASSERT_EQ(dialogs.failureReports.size(), 1);
        // The reason that follows the file name comes from outside this test and may vary, so only
        // the fixed beginning and the closing full stop are compared.
        EXPECT_TRUE(dialogs.failureReports[0].startsWith("Cannot open file \"" + missing + "\". "))
            << dialogs.failureReports[0].toStdString();
        EXPECT_TRUE(dialogs.failureReports[0].endsWith('.'));
        EXPECT_EQ(document->lines(), QStringList{"keep"});
        EXPECT_EQ(document->caretXY(), (TextPosition{2, 1}));
        EXPECT_FALSE(document->canUndo());
        EXPECT_EQ(form->SynEdit4->count(), 0);
    }
}

TEST_F(ManualJoin, TargetThatCannotBeCreatedIsReportedAndChangesNothing)
{
    addToEnd(file("in.txt", "text"));
    // The folder in this path does not exist, so the file cannot be created. The separators are
    // native because the message is compared with the path character by character.
    const QString target = QDir::toNativeSeparators(folder.file("no such folder/joined.txt"));
    dialogs.chooseFile(target);
    form->BitBtn29->click();
    ASSERT_EQ(dialogs.failureReports.size(), 1);
    EXPECT_TRUE(dialogs.failureReports[0].startsWith("Cannot create file \"" + target + "\". "))
        << dialogs.failureReports[0].toStdString();
    EXPECT_EQ(document->lines(), QStringList{"text"});
}

TEST_F(ManualJoin, WordWrapChangesOnlyTheDisplay)
{
    // A run of 500 letters has no blank to wrap at. If wrapping put breaks into the text, the line
    // list and the saved bytes would both change.
    addToEnd(file("in.txt", QByteArray(500, 'w') + "\r\nshort"));
    const QByteArray before = saved("before.txt");
    form->CheckBox3->click();
    EXPECT_TRUE(document->wordWrap());
    EXPECT_EQ(document->lines(), (QStringList{QString(500, 'w'), "short"}));
    EXPECT_EQ(saved("wrapped.txt"), before);
    form->CheckBox3->click();
    EXPECT_FALSE(document->wordWrap());
    EXPECT_EQ(saved("unwrapped.txt"), before);
}

TEST_F(ManualJoin, AfterAnAddTheLastLineIsTheBottomLineOfTheWindow)
{
    QByteArray many;
    for (int i = 1; i <= 300; ++i)
        many += QByteArray::number(i) + "\r\n";
    many += QByteArray(300, 'x');
    addToEnd(file("many.txt", many));
    EXPECT_EQ(document->caretXY(), (TextPosition{301, 301}));
    EXPECT_EQ(document->topLine(), 301 - document->linesInWindow() + 1);
    // Scrolled sideways far enough to show the caret.
    QsciScintilla *editor = document->component();
    // Scintilla ignores the first argument of this message and takes the position as the second.
    // The result is a pixel offset in the editor's text area, negative when the caret is scrolled
    // out to the left.
    const long x = editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL,
                                         editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
    EXPECT_GE(x, 0);
    EXPECT_LT(x, editor->viewport()->width());
}

// An insertion joins the typing before it in one undo step only if it continues where the typing
// ended. Moving the caret or replacing a selection separates the two, and "abcxy" then appears as
// a step between them.
TEST_F(ManualJoin, TypingThatEndedAtTheCaretUndoesWithTheInsertedFile)
{
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const QString inserted = file("in.txt", "F\r\nG");
    const struct {
        const char *what;
        bool moveCaretAfterTyping;
        bool selectAfterTyping;
        QStringList after;
        QStringList undone; // the text after each Undo
    } cases[] = {
        {"typing ended at the caret", false, false, {"abcxyF", "G"}, {"abcxyF\r\nG", "abc"}},
        {"the caret moved after typing", true, false, {"F", "Gabcxy"}, {"F\r\nGabcxy", "abcxy", "abc"}},
        {"a selection replaced", false, true, {"aF", "Gxy"}, {"aF\r\nGxy", "abcxy", "abc"}},
    };
    for (const auto &c : cases) {
        document->clearAll();
        document->addStrings({"abc"});
        document->setCaretY(1);
        // Column 4 is just after "abc", so the typed letters give "abcxy" and leave the caret at
        // the end of them.
        document->setCaretX(4);
        document->setFocus();
        // The letters are sent as key events to the editor itself, so they enter the undo history
        // as typing and not as a change made by the program.
        QTest::keyClicks(document->component(), QStringLiteral("xy"));
        if (c.moveCaretAfterTyping)
            document->setCaretX(1);
        if (c.selectAfterTyping)
            document->setSelection({2, 1}, {4, 1});
        addAtCursor(inserted);
        EXPECT_EQ(document->lines(), c.after) << c.what;
        EXPECT_EQ(undoAll(), c.undone) << c.what;
    }
}

TEST_F(ManualJoin, ManyLinesComeInAsTheReadingRuleReadsThem)
{
    // Several thousand lines, with the text's own breaks (CR LF kept as it
    // is) or with breaks of other kinds (rewritten as CR LF).
    QByteArray crLf, mixed;
    for (int i = 0; i < 5000; ++i) {
        // Lines whose number divides by 7 carry accents and an emoji, so characters of two and
        // four UTF-8 bytes occur throughout the text.
        const QByteArray line = "line " + QByteArray::number(i) + (i % 7 ? " text" : " \xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80");
        crLf += line + "\r\n";
        // The breaks take turns: LF, CR, then U+2028 in UTF-8. Each is followed by the "l" of
        // "line" or by the end, so a CR never pairs with an LF by chance.
        mixed += line + (i % 3 == 0 ? "\n" : i % 3 == 1 ? "\r" : "\xE2\x80\xA8");
    }
    for (const QByteArray &bytes : {crLf, mixed}) {
        const QString path = file("many.txt", bytes);
        // The expected lines come from the reading function itself, so this test checks that the
        // page agrees with it, not that its rule is right.
        const QStringList expected = corvane::readTextLines(bytes).lines;

        document->clearAll();
        addToEnd(path);
        EXPECT_EQ(document->lines(), expected);
        expectCaretAtEndWithNothingSelected();

        document->clearAll();
        document->addStrings({"<>"});
        document->setSelection({2, 1}, {2, 1});
        addAtCursor(path);
        QStringList around = expected;
        around.first().prepend('<');
        // Both texts end in a break, so the last line read is empty and the ">" behind the caret
        // stands alone there.
        around.last().append('>');
        EXPECT_EQ(document->lines(), around);
        EXPECT_EQ(undoAll(), (QStringList{around.join("\r\n"), "<>"}));
    }
}
