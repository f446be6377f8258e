// The manual split page, driven like a user: files opened through the scripted
// dialogs, points clicked on the view, keys released, pieces saved.
#include "app/Unit1.h"
#include "manualsplit/largetextview.h"
#include "platform/system.h"
#include "support/scripted_dialogs.h"
#include "support/temp_files.h"
#include "textcore/sizetext.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using corvane::TextPosition;
using corvane::test::ScriptedDialogs;
using corvane::test::TempFolder;

namespace {

// Compared as a whole string with what the page shows when a cut is asked for and nothing is
// selected, so a change of wording in the page has to be made here too.
const QString kSelectFirst =
    "You must select the split point first (just click with the mouse where you want to split the source file).";

// Builds the expected label with the same sizeText the page's "File Size" label is checked
// against, so most tests depend on the byte count alone. CutAndSaveWantsASourceThenASelection
// spells out one label in full and so pins the wording itself.
QString selected(int64_t bytes) { return corvane::sizeText("Selected: ", bytes, '.'); }

// `count` lines "line 1", "line 2", ... each followed by `lineBreak`.
QByteArray numberedLines(int count, const QByteArray &lineBreak)
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += "line " + QByteArray::number(i) + lineBreak;
    return text;
}

// The form is built on `dialogs`, so `dialogs` is declared first: members are destroyed in reverse
// order, and the form is gone before the dialogs it was given. `view` is a borrowed pointer to the
// form's own control, set in SetUp and valid only as long as the form.
struct ManualSplit : ::testing::Test {
    ScriptedDialogs dialogs;
    std::unique_ptr<TForm1> form;
    TempFolder dir;
    corvane::LargeTextView *view = nullptr;

    void SetUp() override
    {
        // Set before the form is built, so that numbers formatted through the default locale do
        // not depend on the machine that runs the tests.
        QLocale::setDefault(QLocale::c());
        form = std::make_unique<TForm1>(dialogs);
        form->show();
        // The clicks below need real coordinates, which a window has only once it is laid out and
        // shown. A failed ASSERT in SetUp also keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->ManualSplitPoints1Click();
        view = form->SynEdit1;
        ASSERT_NE(view, nullptr);
    }

    void open(const QString &path)
    {
        // The answer is queued before the click, because the click runs the dialog to its end
        // before it returns.
        dialogs.chooseFile(path);
        form->BitBtn1->click();
    }

    // A real left click on the view where the position is drawn (the line
    // is brought into sight first).
    void clickAt(TextPosition position)
    {
        // A position may have no point at all, or one outside the visible area. In both cases the
        // view is scrolled, and the point is asked for again, since the earlier one no longer
        // holds. The small shift to the right and down lands the click within the character at
        // that position instead of on its corner.
        const std::optional<QPoint> shown = view->pointOf(position);
        if (!shown || !view->viewport()->rect().contains(*shown))
            view->gotoLineAndCenter(position.line);
        const std::optional<QPoint> point = view->pointOf(position);
        ASSERT_TRUE(point.has_value()) << position.column << "," << position.line;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, *point + QPoint(1, 4));
    }

    void cut(const QString &pieceName)
    {
        // The name queued here is the one the user picks; the name the page proposes is a
        // different thing and is read back from dialogs.fileDialogs.
        dialogs.chooseFile(pieceName);
        form->BitBtn2->click();
    }

    // The view's text before a position, as lines.
    QStringList shownBefore(TextPosition position) const
    {
        QStringList lines;
        for (int64_t l = 1; l < position.line; ++l)
            lines << view->text().lineText(l);
        lines << view->text().lineText(position.line).left(position.column - 1);
        return lines;
    }

    // Cuts the file into pieces at the given points (in the view's lines at
    // the time of each cut), then the rest with Select All; checks that the
    // label announced each piece's size, that each piece holds the text shown
    // before its point, and that the pieces give the file back.
    void cutIntoPieces(const QByteArray &file, const std::vector<TextPosition> &points)
    {
        const QString source = dir.write("source.txt", file);
        open(source);
        EXPECT_EQ(form->Label2->text(), corvane::sizeText("File Size: ", file.size(), '.'));
        QByteArray joined;
        int part = 1;
        for (const TextPosition &point : points) {
            clickAt(point);
            const QStringList expected = shownBefore(point);
            const QString piece = dir.file("piece" + QString::number(part));
            cut(piece);
            const QByteArray bytes = corvane::test::readAll(piece);
            // The proposal is built from the source's full name and the running number, even
            // though the earlier pieces were saved under other names.
            EXPECT_EQ(dialogs.fileDialogs.back().fileName, source + "_part_" + QString::number(part) + ".txt");
            // Read after the cut: the label still gives the size of the piece just written.
            EXPECT_EQ(form->Label1->text(), selected(bytes.size())) << "piece " << part;
            // The piece decodes to the text the view showed before the point
            // (the first piece also holds the mark).
            const int64_t mark = joined.isEmpty() ? view->text().markLength() : 0;
            // Encoding and code page are taken from the view's text, which was judged on the whole
            // file; a short piece alone might not show them. The mark is skipped so that it does
            // not turn up as a character that the view did not show.
            const QString decoded =
                corvane::decodeText(bytes.constData() + mark, bytes.size() - mark, view->text().encoding(),
                                    view->text().codePage());
            EXPECT_EQ(corvane::splitLines(decoded), expected) << "piece " << part;
            joined += bytes;
            // The offset, the caption, and the byte offset of the view's first position are three
            // forms of one number, the total of bytes written so far. `joined` therefore has to
            // include the new piece before these checks.
            EXPECT_EQ(form->SplitOffset, joined.size());
            EXPECT_EQ(form->windowTitle(), QString::number(joined.size()));
            EXPECT_EQ(view->byteOffset({1, 1}), joined.size());
            EXPECT_EQ(form->PartCounter, part + 1);
            ++part;
        }
        // Select All takes what the points left over. Comparing the joined pieces with the file
        // then shows that no byte was lost, doubled or changed at a seam.
        form->BitBtn17->click();
        const QString last = dir.file("last");
        cut(last);
        joined += corvane::test::readAll(last);
        EXPECT_EQ(joined, file);
        EXPECT_TRUE(view->textIsEmpty());
        EXPECT_TRUE(form->exitGuardAllows()); // nothing left: no question
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_TRUE(dialogs.failureReports.isEmpty()) << dialogs.failureReports.join("; ").toStdString();
    }
};

} // namespace

TEST_F(ManualSplit, PiecesOfACrLfFileHoldTheTextShownAndRebuildTheFile)
{
    cutIntoPieces(numberedLines(50, "\r\n"), {{4, 3}, {1, 5}, {7, 10}, {3, 1}});
}

TEST_F(ManualSplit, PiecesOfAnLfFileCountEachBreakAsOneByte)
{
    cutIntoPieces(numberedLines(50, "\n"), {{4, 3}, {1, 5}, {7, 10}, {1, 2}});
}

TEST_F(ManualSplit, PiecesOfUtf8FilesWithAndWithoutMarkCountCharactersAsTheirBytes)
{
    const QByteArray text = "premi\xC3\xA8re ligne\r\ndeuxi\xC3\xA8me \xE2\x82\xAC\r\n\xF0\x9F\x98\x80 trois\r\nquatre";
    // Columns count UTF-16 units, pieces count bytes. {7, 1} covers 6 characters, one of them two
    // bytes long, plus the mark: 3 + 7 = 10 bytes. In the last point, column 3 is just after the
    // first character of "trois"'s line, which takes two units and four bytes, so that piece has 7
    // + 4 = 11 bytes.
    cutIntoPieces("\xEF\xBB\xBF" + text, {{7, 1}, {8, 2}, {3, 2}});
}

TEST_F(ManualSplit, PiecesOfAUtf8FileWithoutMark)
{
    cutIntoPieces("caf\xC3\xA9\ncr\xC3\xA8me\n\xE2\x82\xAC\n", {{5, 1}, {2, 3}});
}

TEST_F(ManualSplit, ClickRightOfALinesEndSelectsUpToTheEndOnly)
{
    const QString source = dir.write("short.txt", "abc\r\ndefgh\r\n");
    open(source);
    const std::optional<QPoint> end = view->pointOf({4, 1});
    ASSERT_TRUE(end);
    // 200 pixels to the right of the last character. The caret must settle at column 4, and the
    // selection must leave out the break: 3 bytes, not 5.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, *end + QPoint(200, 4));
    EXPECT_EQ(view->caretXY(), (TextPosition{4, 1}));
    EXPECT_EQ(form->Label1->text(), selected(3));
    cut(dir.file("p1"));
    EXPECT_EQ(corvane::test::readAll(dir.file("p1")), "abc");
    EXPECT_EQ(view->text().lineText(1), "");
    EXPECT_EQ(view->text().lineText(2), "defgh");
}

TEST_F(ManualSplit, KeyReleaseUpdatesTheSelectionToTheCaret)
{
    open(dir.write("keys.txt", "first line\r\nsecond\r\n"));
    // The click sets the fixed end of the selection at the start of the text; the keys then move
    // only the caret.
    clickAt({1, 1});
    EXPECT_EQ(form->Label1->text(), selected(0));
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_End);
    EXPECT_EQ(view->caretXY(), (TextPosition{7, 2}));
    // 10 bytes of "first line", 2 for the break and 6 of "second".
    EXPECT_EQ(form->Label1->text(), selected(18));
    EXPECT_EQ(view->selectionBegin(), (TextPosition{1, 1}));
    EXPECT_EQ(view->selectionEnd(), (TextPosition{7, 2}));
}

TEST_F(ManualSplit, CutAndSaveWantsASourceThenASelection)
{
    // The check for a source comes before the check for a selection, so with no file open the
    // message is about the file.
    form->BitBtn2->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Please, open the source file first.");

    open(dir.write("a.txt", "abc\r\ndef\r\n"));
    form->BitBtn2->click();
    // A click at the very start selects nothing. The label then shows zero bytes, and the cut is
    // refused just as if there had been no click.
    clickAt({1, 1});
    EXPECT_EQ(form->Label1->text(), "Selected: 0 Bytes (0 KB)");
    form->BitBtn2->click();
    clickAt({2, 2});
    cut(dir.file("p1"));
    form->BitBtn2->click(); // nothing selected after a cut
    ASSERT_EQ(dialogs.messages.size(), 4u);
    EXPECT_EQ(dialogs.messages[1].text, kSelectFirst);
    EXPECT_EQ(dialogs.messages[2].text, kSelectFirst);
    EXPECT_EQ(dialogs.messages[3].text, kSelectFirst);
    EXPECT_EQ(corvane::test::readAll(dir.file("p1")), "abc\r\nd");
}

TEST_F(ManualSplit, CancelledSaveDialogChangesNothing)
{
    open(dir.write("a.txt", "abc\r\ndef\r\n"));
    clickAt({2, 2});
    dialogs.cancelFileDialog();
    form->BitBtn2->click();
    // A cancelled dialog does not count as a started split, so the exit guard has nothing to ask
    // about. Compare the test of a piece that cannot be created, where SplitStarted does become
    // true.
    EXPECT_FALSE(form->SplitStarted);
    EXPECT_EQ(form->SplitOffset, 0);
    EXPECT_TRUE(view->selAvail());
    EXPECT_TRUE(form->exitGuardAllows());
}

// The save dialog asks before it lets the user pick an existing file: after
// the file is opened again the proposed name is that of an earlier piece.
TEST_F(ManualSplit, TheSaveDialogAsksBeforeAnEarlierPieceIsReplaced)
{
    const QString source = dir.write("a.txt", "abc\r\ndef\r\n");
    open(source);
    clickAt({2, 2});
    cut(source + "_part_1.txt");
    EXPECT_TRUE(dialogs.fileDialogs.back().overwritePrompt);
}

// A click on "Cut and Save" that waits while another file is opened (taken at
// the events the page processes meanwhile) meets the page disabled: it cuts
// nothing from the old file, and the new one starts at its first byte.
TEST_F(ManualSplit, ACutClickedWhileAnotherFileOpensCutsNothing)
{
    open(dir.write("first.txt", numberedLines(50, "\r\n")));
    clickAt({1, 10});
    ASSERT_TRUE(view->selAvail());
    const QString second = dir.write("second.txt", numberedLines(30, "\r\n"));
    const QString stray = dir.file("stray.txt");
    // The answers are used in the order they are queued: the first belongs to the open dialog. Had
    // the waiting click reached the save dialog, it would have taken the second and left a file of
    // that name.
    dialogs.chooseFile(second);
    dialogs.chooseFile(stray); // the name the waiting click would save under
    QPushButton *cutAndSave = form->BitBtn2;
    const QPointF centre = QRectF(cutAndSave->rect()).center();
    const QPointF global = cutAndSave->mapToGlobal(centre);
    // Posted, not sent: the events wait in the queue until the event loop runs, which is how they
    // come to be handled while the file is opening. The queue takes ownership of both events and
    // deletes them.
    QCoreApplication::postEvent(cutAndSave, new QMouseEvent(QEvent::MouseButtonPress, centre, global, Qt::LeftButton,
                                                            Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(cutAndSave, new QMouseEvent(QEvent::MouseButtonRelease, centre, global,
                                                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    form->BitBtn1->click();
    // Delivers whatever is still queued, so that the checks see the final state. A click handled
    // only now would find an enabled page without a selection and raise a message, which the last
    // check would catch.
    QCoreApplication::processEvents();

    EXPECT_FALSE(QFile::exists(stray));
    EXPECT_EQ(dialogs.fileDialogs.size(), 2u); // the two opens
    EXPECT_FALSE(form->SplitStarted);
    EXPECT_EQ(form->SplitOffset, 0);
    EXPECT_EQ(view->text().lineText(1), "line 1");
    EXPECT_EQ(view->byteOffset({1, 1}), 0);
    EXPECT_TRUE(form->TabSheet1->isEnabled());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ManualSplit, APieceNamedAsTheSourceIsRefusedAndTheSourceKept)
{
    const QByteArray bytes = "abc\r\ndef\r\n";
    const QString source = dir.write("a.txt", bytes);
    // The second name goes through the "." folder, so it differs from the source as a string but
    // leads to the same file. Comparing the names' text would not be enough to refuse it.
    QStringList sameFile{source, dir.path() + "." + dir.path().back() + "a.txt"};
    // QFile::link makes a shortcut file on Windows, not a link.
    if (!corvane::kWindowsBuild && QFile::link(source, dir.file("link.txt")))
        sameFile << dir.file("link.txt");
    open(source);
    // A refusal leaves text, offset and file as they were, so every round starts from the same
    // state and needs no new open.
    for (const QString &name : sameFile) {
        clickAt({1, 2});
        cut(name);
        EXPECT_EQ(dialogs.messageTexts().last(),
                  "A piece cannot be saved over the source file. Please, choose another name for the piece.");
        EXPECT_EQ(corvane::test::readAll(source), bytes);
        EXPECT_FALSE(form->SplitStarted);
        EXPECT_EQ(form->SplitOffset, 0);
        EXPECT_EQ(view->text().lineText(1), "abc");
    }
    EXPECT_TRUE(dialogs.failureReports.isEmpty());
}

TEST_F(ManualSplit, APieceThatCannotBeCreatedLeavesTheViewAndTheOffsetAsTheyWere)
{
    const QString source = dir.write("a.txt", "abc\r\ndef\r\nghi\r\n");
    open(source);
    clickAt({1, 2});
    const QString label = form->Label1->text();
    const QString caption = form->windowTitle();
    // The folder does not exist, so creating the piece fails after the dialog has been answered.
    const QString unwritable = dir.file("no/such/folder/piece");
    cut(unwritable);
    ASSERT_EQ(dialogs.failureReports.size(), 1);
    // Only the start of the report is compared; what follows it is left open.
    EXPECT_TRUE(dialogs.failureReports[0].startsWith("Cannot create file \"" + QDir::toNativeSeparators(unwritable)
                                                     + "\". "));
    EXPECT_EQ(form->SplitOffset, 0);
    EXPECT_EQ(form->windowTitle(), caption);
    // Already true although no piece was written, while the part number and the offset have not
    // moved. The next cut therefore proposes the first part's name again.
    EXPECT_TRUE(form->SplitStarted);
    EXPECT_EQ(form->PartCounter, 1);
    EXPECT_EQ(view->text().lineText(1), "abc");
    // "abc" and its break: the selection survives the failure, so the user can save again without
    // another click.
    EXPECT_EQ(view->selLength(), 5);
    EXPECT_EQ(form->Label1->text(), label);

    // The same selection saved again: the piece the failed one was to be.
    cut(dir.file("p"));
    EXPECT_EQ(dialogs.fileDialogs.back().fileName, source + "_part_1.txt"); // the number repeats
    EXPECT_EQ(corvane::test::readAll(dir.file("p")), "abc\r\n");
    EXPECT_EQ(form->PartCounter, 2);
    EXPECT_EQ(form->windowTitle(), "5");
    EXPECT_EQ(view->text().lineText(1), "def");
}

TEST_F(ManualSplit, ExitGuardAsksExactlyWhilePiecesWereCutAndTextRemains)
{
    open(dir.write("a.txt", "abc\r\ndef\r\n"));
    EXPECT_TRUE(form->exitGuardAllows()); // opened, nothing cut
    clickAt({2, 1});
    cut(dir.file("p1"));
    // The guard asks only when it is called, so the answer is queued first. "No" means staying in
    // the program, hence the false that follows.
    dialogs.answer(corvane::Answer::No);
    EXPECT_FALSE(form->exitGuardAllows());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].form, corvane::MessageForm::Confirmation);
    EXPECT_EQ(dialogs.messages[0].text,
              "It seems the last piece of the file is not yet saved. You may want to save it before exit. \r\n"
              "To do this, just click \"No\" button, then use \"Select All\" and \"Cut and Save\". \r\n"
              "To quit Corvane without saving the last part of the file - click \"Yes\". \r\n\r\n"
              "Exit without saving the last piece?\r\n");
    dialogs.answer(corvane::Answer::Yes);
    EXPECT_TRUE(form->exitGuardAllows());

    // A new file starts afresh: no question until the next cut.
    open(dir.write("b.txt", "xyz"));
    EXPECT_TRUE(form->exitGuardAllows());
    EXPECT_EQ(form->windowTitle(), "1"); // the caption keeps the last offset
    // Still the two questions from before: the guard let the new file go without a third.
    EXPECT_EQ(dialogs.messages.size(), 2u);
}

TEST_F(ManualSplit, AFileThatCannotBeReadLeavesTheViewHiddenAndEmpty)
{
    open(dir.write("a.txt", "abc\r\n"));
    // A value that opening would not produce by itself, so that the check below can tell whether a
    // failed open resets the counter.
    form->PartCounter = 7;
    const QString missing = dir.file("missing.txt");
    open(missing);
    ASSERT_EQ(dialogs.failureReports.size(), 1);
    EXPECT_TRUE(dialogs.failureReports[0].startsWith("Cannot open file \"" + missing + "\". "));
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(form->Original_Code->findChild<QLabel *>("Original_CodeCaption")->isVisible());
    EXPECT_EQ(view->lineCount(), 0);
    // Keeps the state from the first, successful open. That is why the cut below gets the message
    // about the selection and not the one about opening a source.
    EXPECT_FALSE(form->NoSourceLoaded);
    EXPECT_EQ(form->PartCounter, 7);
    form->BitBtn2->click();
    EXPECT_EQ(dialogs.messages.back().text, kSelectFirst);
}

TEST_F(ManualSplit, DownByLinesRefusesPastTheEndWithTheCountLeft)
{
    open(dir.write("lines.txt", numberedLines(200, "\r\n"))); // 201 lines, the last empty
    form->Edit2->setText("100");
    form->BitBtn8->click(); // caret to line 101: 100 lines below it
    ASSERT_EQ(view->caretXY().line, 101);
    form->BitBtn9->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Cannot process command - only 99 lines left to the end of file");
    EXPECT_EQ(view->caretXY().line, 101);

    form->Edit2->setText("99");
    form->BitBtn8->click(); // line 100: 101 lines below
    form->BitBtn9->click();
    EXPECT_EQ(view->caretXY(), (TextPosition{1, 200}));
    EXPECT_EQ(form->Label1->text(), selected(view->byteOffset({1, 200})));
    EXPECT_EQ(dialogs.messages.size(), 1u);

    form->BitBtn17->click(); // caret on the last line
    form->BitBtn10->click();
    // On the last line no line is below, so the same count gives -1.
    EXPECT_EQ(dialogs.messages.back().text, "Cannot process command - only -1 lines left to the end of file");
}

TEST_F(ManualSplit, UpByLinesStopsAtTheStartWithoutAMessage)
{
    open(dir.write("lines.txt", numberedLines(200, "\r\n")));
    form->Edit2->setText("39");
    form->BitBtn8->click();
    ASSERT_EQ(view->caretXY().line, 40);
    form->BitBtn13->click();
    // 40 - 100 would be before the text, so the caret stops at its start and the selection is
    // empty.
    EXPECT_EQ(view->caretXY(), (TextPosition{1, 1}));
    EXPECT_FALSE(view->selAvail());
    EXPECT_EQ(form->Label1->text(), selected(0));

    form->Edit2->setText("150");
    form->BitBtn8->click();
    form->BitBtn13->click(); // from line 151 up 100 lines
    EXPECT_EQ(view->caretXY(), (TextPosition{1, 51}));
    EXPECT_EQ(form->Label1->text(), selected(view->byteOffset({1, 51})));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ManualSplit, GoToLineReadsTheNumberLeniently)
{
    const QByteArray file = numberedLines(20, "\r\n");
    open(dir.write("lines.txt", file));
    const int64_t twelveLines = numberedLines(12, "\r\n").size();
    const struct {
        const char *text;
        bool message;
        TextPosition caret;
        int64_t bytes;
    } cases[] = {
        {"Go To Line ...", true, {1, 1}, 0},
        {"", true, {1, 1}, 0},
        {"12abc", true, {1, 13}, twelveLines},
        {"12", false, {1, 13}, twelveLines},
        {"0", false, {1, 1}, 0},
        {"$C", false, {1, 13}, twelveLines},
        {"20", false, {1, 21}, file.size()},
        {"2000000", false, {1, 21}, file.size()},
    };
    for (const auto &c : cases) {
        // The dialogs keep collecting messages, so they are cleared for the count to belong to one
        // case.
        dialogs.messages.clear();
        form->Edit2->setText(c.text);
        form->BitBtn8->click();
        EXPECT_EQ(dialogs.messages.size(), c.message ? 1u : 0u) << c.text;
        if (c.message) {
            EXPECT_EQ(dialogs.messages[0].text, "Invalid Line Number!");
        }
        EXPECT_EQ(view->caretXY(), c.caret) << c.text;
        EXPECT_EQ(form->Label1->text(), selected(c.bytes)) << c.text;
        EXPECT_EQ(view->selAvail(), c.bytes > 0) << c.text;
    }
}

TEST_F(ManualSplit, ClickingTheLineBoxClearsOnlyItsHint)
{
    QTest::mouseClick(form->Edit2, Qt::LeftButton);
    EXPECT_EQ(form->Edit2->text(), "");
    form->Edit2->setText("42");
    // The second click finds a typed number instead of the hint and must leave it alone.
    QTest::mouseClick(form->Edit2, Qt::LeftButton);
    EXPECT_EQ(form->Edit2->text(), "42");
}

TEST_F(ManualSplit, DeselectKeepsTheColumnUpToLineOnesEnd)
{
    QByteArray file = "0123456789\r\n" + numberedLines(40, "\r\n");
    open(dir.write("lines.txt", file));
    clickAt({1, 12});
    form->BitBtn18->click();
    EXPECT_EQ(view->caretXY(), (TextPosition{1, 1}));
    EXPECT_FALSE(view->selAvail());

    clickAt({5, 30});
    form->BitBtn18->click();
    EXPECT_EQ(view->caretXY(), (TextPosition{5, 1}));
    EXPECT_EQ(form->Label1->text(), selected(4));
    EXPECT_EQ(view->selText(), "0123");

    // Line 1 shorter than the column: the caret goes back to line 1's end.
    open(dir.write("short.txt", "ab\r\n" + numberedLines(40, "\r\n")));
    clickAt({6, 30});
    form->BitBtn18->click();
    // Column 6 does not exist in "ab", so the caret stops at column 3, after the "b".
    EXPECT_EQ(view->caretXY(), (TextPosition{3, 1}));
    EXPECT_EQ(form->Label1->text(), selected(2));
}

TEST_F(ManualSplit, SelectAllSelectsEverythingAndKeepsWordWrap)
{
    const QByteArray file = numberedLines(30, "\n");
    open(dir.write("lines.txt", file));
    form->CheckBox1->setChecked(true);
    EXPECT_TRUE(view->wordWrap());
    form->BitBtn17->click();
    EXPECT_TRUE(view->wordWrap());
    EXPECT_EQ(form->Label1->text(), selected(file.size()));
    EXPECT_EQ(view->selectionBegin(), (TextPosition{1, 1}));
    EXPECT_EQ(view->selectionEnd(), (TextPosition{1, 31}));
    form->CheckBox1->setChecked(false);
    EXPECT_FALSE(view->wordWrap());
}

TEST_F(ManualSplit, ADoubleClickedWordIsSelectedAndCutFromTheStartOfTheText)
{
    open(dir.write("words.txt", "alpha beta gamma\r\ndelta\r\n"));
    // Column 8 is the second letter of "beta". The double-click finds that word's end, but the
    // selection is stretched back to the start of the text, because a piece begins there: 10
    // bytes.
    const std::optional<QPoint> at = view->pointOf({8, 1});
    ASSERT_TRUE(at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, *at + QPoint(1, 4));
    // Highlight, label and piece agree from the double-click on.
    EXPECT_EQ(view->selectionBegin(), (TextPosition{1, 1}));
    EXPECT_EQ(view->selText(), "alpha beta");
    EXPECT_EQ(form->Label1->text(), selected(10));
    dialogs.cancelFileDialog();
    form->BitBtn2->click();
    EXPECT_EQ(view->selText(), "alpha beta");
    EXPECT_EQ(form->Label1->text(), selected(10));
    cut(dir.file("p1"));
    EXPECT_EQ(corvane::test::readAll(dir.file("p1")), "alpha beta");
    EXPECT_EQ(view->text().lineText(1), " gamma");
}

TEST_F(ManualSplit, ASelectionInsideTheTextIsCutFromTheStartAndKeptWhenNothingIsWritten)
{
    // As a drag released outside the view leaves it: from a point inside the
    // text, the label not yet updated.
    const QString source = dir.write("words.txt", "alpha beta gamma\r\ndelta\r\n");
    open(source);
    // Set directly on the view, without a mouse release or a key that would update the label. Only
    // "beta" is selected.
    view->setSelStart({7, 1});
    view->setSelEnd({11, 1});
    const QString label = form->Label1->text();
    // One round cancels the dialog, the other picks the source itself and is refused. Neither
    // writes anything, so both must give back the selection from column 7, not one stretched to
    // the start.
    for (const QString &name : {QString(), source}) {
        if (name.isEmpty())
            dialogs.cancelFileDialog();
        else
            dialogs.chooseFile(name);
        form->BitBtn2->click();
        EXPECT_EQ(view->selectionBegin(), (TextPosition{7, 1})) << name.toStdString();
        EXPECT_EQ(view->selectionEnd(), (TextPosition{11, 1}));
        EXPECT_EQ(form->Label1->text(), label);
    }
    // Written: the piece from the start, as the label said when it was cut.
    cut(dir.file("p1"));
    EXPECT_EQ(corvane::test::readAll(dir.file("p1")), "alpha beta");
    EXPECT_EQ(form->Label1->text(), selected(10));
}

TEST_F(ManualSplit, CtrlCCopiesUpToTheLimitAndRefusesMoreWithAMessage)
{
    const int64_t limit = corvane::LargeTextView::kCopyLimit;
    // The first line and its break add up to exactly the limit, and "bc" puts the whole text two
    // bytes above it, so both sides of the boundary are tested with one file.
    QByteArray text = QByteArray(limit - 2, 'a') + "\r\nbc";
    open(dir.write("big.txt", text));
    // A marker: if it is still there after Ctrl+C, nothing was copied. It is set again before the
    // second try, since the first one replaces it.
    QApplication::clipboard()->setText("before");
    view->setFocus();
    view->setSelStart({1, 2}); // the first line and its break: the limit exactly
    view->setSelEnd({1, 1});
    ASSERT_EQ(view->selLength(), limit);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().size(), limit);
    EXPECT_TRUE(dialogs.messages.empty());

    QApplication::clipboard()->setText("before");
    form->BitBtn17->click(); // two bytes more
    ASSERT_EQ(view->selLength(), limit + 2);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].form, corvane::MessageForm::Plain);
    EXPECT_EQ(dialogs.messages[0].text,
              "The selection is too large to copy: Ctrl+C copies at most 4 MB of text at once. "
              "Select less text, or use \"Cut and Save\" to write the selection to a file.");
    EXPECT_TRUE(view->selAvail()); // the selection stays
}

TEST_F(ManualSplit, SplitFile2WritesWhatRemainsOfTheCountAndAnEmptyPiecePastTheEnd)
{
    const QString source = dir.write("s.bin", "0123456789");
    // The second argument is a count and the third an offset from the file's start: 4 bytes from
    // offset 2 are "2345". A count of 40 from offset 7 gets only the 3 bytes left, and offsets at
    // or beyond the end, 10 and 25, still create a file, an empty one.
    const struct {
        int64_t count;
        int64_t offset;
        QByteArray piece;
    } cases[] = {{4, 2, "2345"}, {40, 7, "789"}, {5, 10, ""}, {5, 25, ""}};
    open(source);
    for (const auto &c : cases) {
        // SplitFile2 takes the target from the save dialog's name, so it is set before the call.
        // The name is the same in each round, so a shorter piece must fully replace a longer one:
        // the empty piece follows "789".
        form->SaveDialog1.fileName = dir.file("piece");
        form->SplitFile2(source, c.count, c.offset);
        EXPECT_EQ(corvane::test::readAll(dir.file("piece")), c.piece) << c.count << " at " << c.offset;
    }
    EXPECT_EQ(corvane::test::readAll(source), "0123456789");
}

TEST_F(ManualSplit, SelectAllTakesEverythingThatRemainsWhateverTheLastLinesLength)
{
    // The last line is longer than the caret may be placed by hand (1024
    // columns); with word wrap off and on, before and after a first cut.
    QByteArray longLine;
    // Words with blanks between them, so that word wrap has places to break the line.
    for (int i = 0; longLine.size() < 5000; ++i)
        longLine += "word" + QByteArray::number(i) + ' ';
    const QByteArray file = numberedLines(3, "\r\n") + longLine;
    for (bool wrap : {false, true}) {
        SCOPED_TRACE(wrap ? "word wrap on" : "word wrap off");
        const QString source = dir.write("long.txt", file);
        open(source);
        form->CheckBox1->setChecked(wrap);
        form->BitBtn17->click();
        EXPECT_EQ(form->Label1->text(), selected(file.size()));
        EXPECT_EQ(view->selectionEnd(), (TextPosition{longLine.size() + 1, 4}));
        EXPECT_EQ(view->wordWrap(), wrap);

        // After a first piece the exit guard asks; its advice then works in
        // one step.
        clickAt({3, 2});
        cut(dir.file("first"));
        dialogs.answer(corvane::Answer::No);
        EXPECT_FALSE(form->exitGuardAllows());
        form->BitBtn17->click();
        cut(dir.file("rest"));
        EXPECT_EQ(corvane::test::readAll(dir.file("first")) + corvane::test::readAll(dir.file("rest")), file);
        EXPECT_TRUE(view->textIsEmpty());
        // Equal to the file's size in the second round too, so opening the file again must have
        // set the offset back to zero.
        EXPECT_EQ(form->SplitOffset, file.size());
        EXPECT_TRUE(form->exitGuardAllows());
        form->CheckBox1->setChecked(false);
    }
    EXPECT_TRUE(dialogs.failureReports.isEmpty());
}

TEST_F(ManualSplit, AFileOfOneLongLineIsCutWholeBySelectAll)
{
    // One two-byte character among the letters makes 5002 bytes of 5001 characters, so a size
    // counted in characters would show up as wrong.
    const QByteArray file = QByteArray(3000, 'x') + "\xC3\xA9" + QByteArray(2000, 'y');
    open(dir.write("oneline.txt", file));
    // Keys and clicks still stop the caret at column 1025.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_End);
    EXPECT_EQ(view->caretXY(), (TextPosition{1025, 1}));
    EXPECT_EQ(form->Label1->text(), selected(1024));
    // Select All is not held by the caret's column limit and reaches the true end of the line.
    form->BitBtn17->click();
    EXPECT_EQ(form->Label1->text(), selected(file.size()));
    cut(dir.file("all"));
    EXPECT_EQ(corvane::test::readAll(dir.file("all")), file);
    EXPECT_TRUE(view->textIsEmpty());
}

TEST_F(ManualSplit, AFileOfOnlyAByteOrderMarkCanBeCutWithSelectAll)
{
    for (const QByteArray &mark : {QByteArray("\xEF\xBB\xBF"), QByteArray("\xFF\xFE"), QByteArray("\xFE\xFF")}) {
        SCOPED_TRACE(mark.toHex().constData());
        dialogs.messages.clear();
        // A file of its own for each mark: Windows refuses to shorten a file
        // that the view still maps.
        const QString source = dir.write("mark" + QString::fromLatin1(mark.toHex()) + ".txt", mark);
        open(source);
        // No lines, yet the file has 2 or 3 bytes. The selection has to count the mark's bytes
        // although there is no text to highlight.
        EXPECT_EQ(view->lineCount(), 0);
        EXPECT_EQ(form->Label2->text(), corvane::sizeText("File Size: ", mark.size(), '.'));
        form->BitBtn2->click(); // nothing selected yet
        form->BitBtn17->click();
        EXPECT_EQ(form->Label1->text(), selected(mark.size()));
        cut(dir.file("piece"));
        EXPECT_EQ(corvane::test::readAll(dir.file("piece")), mark);
        EXPECT_EQ(form->SplitOffset, mark.size());
        EXPECT_TRUE(form->exitGuardAllows());
        // Nothing remains: Select All selects nothing more.
        form->BitBtn17->click();
        EXPECT_EQ(form->Label1->text(), selected(0));
        form->BitBtn2->click();
        // One message from the click before Select All and one from the click after the cut; the
        // cut itself brought none.
        ASSERT_EQ(dialogs.messages.size(), 2u);
        EXPECT_EQ(dialogs.messages[0].text, kSelectFirst);
        EXPECT_EQ(dialogs.messages[1].text, kSelectFirst);
    }
}
