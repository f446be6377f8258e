/*
 * Drives the page that joins freely chosen files through its real widgets, with the dialogs
 * scripted. A test queues file choices and answers first and then clicks; the click handles the
 * whole run before it returns, so the results can be checked right after it. Chosen sources appear
 * in ListBox1 and the target in Edit3. A run first checks these, then asks for confirmation and,
 * where a file already stands at the target, for its replacement, and only then joins. Messages
 * and failure reports pile up in dialogs, so tests that repeat a run clear it between rounds when
 * they count messages.
 */
#include "join/joinengine.h"
#include "support/error_text.h"
#include "page_fixture.h"
#include "platform/system.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using corvane::Answer;
using corvane::MessageForm;
using corvane::test::readAll;

namespace {

const char *kTargetIsSource = "One of the source files selected as target file. Please, select different target file!";

// The list shows each file in the system's own spelling.
QStringList listed(const QStringList &paths)
{
    QStringList spelled;
    for (const QString &path : paths)
        spelled << QDir::toNativeSeparators(path);
    return spelled;
}

struct JoinAnyPage : corvane::test::JoinPageTest {
    // The buttons that a run disables, in the order of the captions in the first test, which pairs
    // the two lists by index. BitBtn21 is left out because it stays enabled during a run.
    QList<QPushButton *> runButtons() const
    {
        return {form->BitBtn19, form->BitBtn22, form->BitBtn23, form->BitBtn24, form->BitBtn25, form->BitBtn20};
    }

    // Goes through the dialog and not straight into the list, so that the page's own ordering and
    // its rule on duplicates apply.
    void addSources(const QStringList &files)
    {
        dialogs.chooseFiles(files);
        form->BitBtn19->click();
    }
    void chooseTarget(const QString &file)
    {
        dialogs.chooseFile(file);
        form->BitBtn21->click();
    }
    // Selects exactly these rows; the last one becomes the current item.
    void selectRows(QList<int> rows)
    {
        // setCurrentRow with the Select flag adds a row and leaves the others selected, so the
        // rows of an earlier call would stay in the selection without this.
        form->ListBox1->clearSelection();
        for (int row : rows)
            form->ListBox1->setCurrentRow(row, QItemSelectionModel::Select);
    }
    // Walks the rows from the top, so the result is ascending whatever the order of selection, and
    // can be compared with a fixed list.
    QList<int> selectedRows() const
    {
        QList<int> rows;
        for (int i = 0; i < form->ListBox1->count(); ++i)
            if (form->ListBox1->item(i)->isSelected())
                rows << i;
        return rows;
    }

    // The state that the page must come back to after a finished run, a No or a failure.
    void expectIdlePage()
    {
        for (QPushButton *b : runButtons())
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        // isHidden() tells the bar's own state; isVisible() would also be false just because the
        // form is not on the screen.
        EXPECT_TRUE(form->ProgressBar1->isHidden());
        // Fails if a run ended while drawing of the form was still switched off.
        EXPECT_TRUE(form->updatesEnabled());
    }
};

} // namespace

TEST_F(JoinAnyPage, ControlsCaptionsAndDialogsAtStart)
{
    const QStringList captions = {"Source Files", "Clear List", "Remove", "Move Down", "Move Up", "Join Files"};
    for (int i = 0; i < captions.size(); ++i)
        EXPECT_EQ(runButtons()[i]->text(), captions[i]);
    EXPECT_EQ(form->BitBtn21->text(), "Target File");
    EXPECT_EQ(form->BitBtn38->text(), "Show Target Folder");
    EXPECT_EQ(form->Label7->text(), "Target File Name:");
    EXPECT_TRUE(form->Edit3->isReadOnly());
    EXPECT_TRUE(form->BitBtn38->isHidden());
    EXPECT_EQ(form->ListBox1->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_FALSE(form->ListBox1->accessibleName().isEmpty());
    // "Move Up" to "Clear List" stand at the right, in that order.
    EXPECT_LT(form->BitBtn19->x(), form->BitBtn25->x());
    EXPECT_LT(form->BitBtn25->x(), form->BitBtn24->x());
    EXPECT_LT(form->BitBtn24->x(), form->BitBtn23->x());
    EXPECT_LT(form->BitBtn23->x(), form->BitBtn22->x());
    expectIdlePage();

    // Both dialogs are cancelled: their settings can still be inspected afterwards, and the list
    // and the target box must stay empty.
    dialogs.cancelFileDialog();
    form->BitBtn19->click();
    dialogs.cancelFileDialog();
    form->BitBtn21->click();
    ASSERT_EQ(dialogs.fileDialogs.size(), 2u);
    const corvane::FileDialog &open = dialogs.fileDialogs[0];
    EXPECT_EQ(open.kind, corvane::FileDialog::Kind::Open);
    EXPECT_EQ(open.filter, "All Files (*.*)|*.*");
    EXPECT_TRUE(open.allowMultiSelect);
    const corvane::FileDialog &save = dialogs.fileDialogs[1];
    EXPECT_EQ(save.kind, corvane::FileDialog::Kind::Save);
    EXPECT_EQ(save.filter, "All Files (*.*)|*.*");
    EXPECT_TRUE(save.overwritePrompt);
    EXPECT_EQ(form->ListBox1->count(), 0);
    EXPECT_TRUE(form->Edit3->text().isEmpty());
}

TEST_F(JoinAnyPage, JoinsAbcAnEmptyFileAndDeIntoAbcde)
{
    // The empty file stands in the middle, so a run that stopped at a source of zero bytes would
    // give "abc" instead of "abcde".
    addSources({dir.write("a.txt", "abc"), dir.write("empty.txt", ""), dir.write("de.txt", "de")});
    const QString target = dir.file("out.txt");
    chooseTarget(target);
    EXPECT_EQ(form->Edit3->text(), target);
    EXPECT_FALSE(form->BitBtn38->isHidden());

    // One answer is enough, because out.txt does not exist yet and nothing has to be replaced.
    dialogs.answer(Answer::Yes);
    // The first refresh comes after the bar is shown and the six buttons are
    // disabled; "Target File" stays usable.
    bool checkedDuringRun = false;
    atNextEvents([&] {
        // Checked after the click; if the callback never ran, its expectations would otherwise go
        // unnoticed.
        checkedDuringRun = true;
        for (QPushButton *b : runButtons())
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_TRUE(form->BitBtn21->isEnabled());
        EXPECT_FALSE(form->ProgressBar1->isHidden());
        // The target's name is held by an empty file until the joined one
        // replaces it.
        EXPECT_TRUE(QFileInfo(target).isFile());
        EXPECT_EQ(QFileInfo(target).size(), 0);
    });
    // The done message is the Plain one, and the page must be idle already while it is on show.
    // The confirmation passes through here too, but has another form.
    dialogs.onMessage = [&](const corvane::test::ShownMessage &m) {
        if (m.form == MessageForm::Plain)
            expectIdlePage();
    };
    form->BitBtn20->click();

    EXPECT_TRUE(checkedDuringRun);
    EXPECT_EQ(readAll(target), "abcde");
    // Steps are whole pixels and can fall short of the end: four sources on 694 pixels step by 173
    // from 1 and reach 693. The bar must still end at its maximum.
    EXPECT_EQ(form->ProgressBar1->position(), form->ProgressBar1->maximum());
    EXPECT_EQ(shown(), QStringList({corvane::joinConfirmationText(target), "Target File Created: " + target}));
    expectIdlePage();
}

// Windows also takes "/" between folders, and a name may come so (typed in
// a dialog): the page and its messages show it with backslashes only. On
// POSIX a backslash is part of a name, and the name stays as it is.
TEST_F(JoinAnyPage, PathsChosenWithForwardSlashesShowInTheSystemsOwnSpelling)
{
    const QString a = dir.write("a.txt", "abc");
    const QString b = dir.write("b.txt", "de");
    // Takes the path by value because replace() changes it in place. Where the build is not for
    // Windows the path comes back unchanged, and the test is an ordinary join.
    const auto slashed = [](QString path) { return corvane::kWindowsBuild ? path.replace('\\', '/') : path; };
    addSources({slashed(a), slashed(b)});
    const QString target = dir.file("out.txt");
    chooseTarget(slashed(target));
    EXPECT_EQ(form->ListBox1->item(0)->text(), a);
    EXPECT_EQ(form->Edit3->text(), target);
    dialogs.answer(Answer::Yes);
    form->BitBtn20->click();
    EXPECT_EQ(readAll(target), "abcde");
    EXPECT_EQ(shown(), QStringList({corvane::joinConfirmationText(target), "Target File Created: " + target}));
}

TEST_F(JoinAnyPage, NoToEitherQuestionChangesNothing)
{
    addSources({dir.write("a.txt", "abc"), dir.write("b.txt", "de")});
    const QString target = dir.write("out.txt", "old!!"); // as large as the sources together
    chooseTarget(target);
    // The first round stops at the confirmation, the second at the question about replacing the
    // old file.
    for (const QList<Answer> &answers : {QList<Answer>{Answer::No}, QList<Answer>{Answer::Yes, Answer::No}}) {
        dialogs.clear();
        for (Answer a : answers)
            dialogs.answer(a);
        form->BitBtn20->click();
        EXPECT_EQ(readAll(target), "old!!");
        // One message for {No} and two for {Yes, No}: the run ended at the No, with no further
        // question and no done message.
        EXPECT_EQ(dialogs.messages.size(), static_cast<size_t>(answers.size()));
        expectIdlePage();
    }
}

TEST_F(JoinAnyPage, SourceFilesAddsWithoutExactDuplicates)
{
    // A path is dropped if it repeats within one choice or is already listed. The first call
    // leaves a and b; the second drops b and adds A and c, since names that differ in case count
    // as different, which makes four.
    addSources({"/d/a.bin", "/d/b.bin", "/d/a.bin"});
    addSources({"/d/b.bin", "/d/A.bin", "/d/c.bin"});
    EXPECT_EQ(itemsOf(form->ListBox1), listed({"/d/a.bin", "/d/b.bin", "/d/A.bin", "/d/c.bin"}));
    dialogs.cancelFileDialog();
    form->BitBtn19->click();
    EXPECT_EQ(form->ListBox1->count(), 4);
}

// Twelve parts chosen at once come in the dialog's order 1, 10, 11, 12, 2
// ... 9; they are listed 1 to 12. Files added one at a time stay in the
// order of adding.
TEST_F(JoinAnyPage, FilesChosenTogetherAreListedInTheirNumbersOrder)
{
    QStringList parts;
    for (int k = 1; k <= 12; ++k)
        parts << QStringLiteral("/d/x_part_%1").arg(k);
    QStringList dialogOrder = parts;
    std::sort(dialogOrder.begin(), dialogOrder.end());
    // Guards the test itself: if the sorted order equalled the numeric one, the check below would
    // prove nothing about the page.
    ASSERT_NE(dialogOrder, parts);
    addSources(dialogOrder);
    EXPECT_EQ(itemsOf(form->ListBox1), listed(parts));

    // Without clearing, the three names below would be dropped as duplicates and the old order
    // would remain.
    form->BitBtn22->click();
    addSources({"/d/x_part_10"});
    addSources({"/d/x_part_2"});
    addSources({"/d/x_part_1"});
    EXPECT_EQ(itemsOf(form->ListBox1), listed({"/d/x_part_10", "/d/x_part_2", "/d/x_part_1"}));
}

TEST_F(JoinAnyPage, ListButtonsMoveRemoveAndClearAsTheListBoxShows)
{
    addSources({"/d/1", "/d/2", "/d/3", "/d/4"});

    selectRows({1});
    form->BitBtn24->click(); // Move Down on item 2 of 4
    EXPECT_EQ(itemsOf(form->ListBox1), listed({"/d/1", "/d/3", "/d/2", "/d/4"}));
    // The current row and the selection follow the moved file, so a second click moves the same
    // file again.
    EXPECT_EQ(form->ListBox1->currentRow(), 2);
    EXPECT_EQ(selectedRows(), QList<int>({2}));

    // Rows are not selected anew here: the click relies on the selection that the move down left
    // on row 2.
    form->BitBtn25->click(); // and back up
    EXPECT_EQ(itemsOf(form->ListBox1), listed({"/d/1", "/d/2", "/d/3", "/d/4"}));
    EXPECT_EQ(form->ListBox1->currentRow(), 1);
    EXPECT_EQ(selectedRows(), QList<int>({1}));

    const QStringList unchanged = itemsOf(form->ListBox1);
    // None of these four clicks may change the list: a file at the edge has nowhere to go, and
    // with two rows selected neither move button acts.
    selectRows({0});
    form->BitBtn25->click(); // first item up
    selectRows({3});
    form->BitBtn24->click(); // last item down
    selectRows({1, 2});
    form->BitBtn24->click(); // two selected
    form->BitBtn25->click();
    EXPECT_EQ(itemsOf(form->ListBox1), unchanged);

    // Removing by index from the top would go wrong here: once row 0 is gone, row 2 is "/d/4" and
    // no longer "/d/3".
    selectRows({0, 2});
    form->BitBtn23->click(); // Remove items 1 and 3 of 4
    EXPECT_EQ(itemsOf(form->ListBox1), listed({"/d/2", "/d/4"}));
    // Clearing the selection does not clear the current row, so Remove has to go by the selection
    // and do nothing here.
    form->ListBox1->clearSelection();
    form->BitBtn23->click();
    EXPECT_EQ(form->ListBox1->count(), 2);

    form->BitBtn22->click(); // Clear List
    EXPECT_EQ(form->ListBox1->count(), 0);
}

// Each click stops at the first check that fails, and each step before the next click cures just
// that failure. No answers are scripted, because the checks come before the questions.
TEST_F(JoinAnyPage, ChecksRunInOrderAndATargetThatIsASourceEmptiesTheTargetBox)
{
    const QString a = dir.write("a.bin", "a");
    const QString b = dir.write("b.bin", "b");
    form->BitBtn20->click();
    addSources({a});
    form->BitBtn20->click();
    addSources({b});
    form->BitBtn20->click();
    chooseTarget(dir.file("noext"));
    form->BitBtn20->click();
    EXPECT_EQ(shown(),
              QStringList({"You must provide at least 2 file names to be joined. Click \"Source Files\" button to add "
                           "files ...",
                           "You must provide at least 2 file names to be joined. Click \"Source Files\" button to add "
                           "files ...",
                           "Please, Enter Target File Name!",
                           "Target File Extension Missing! Please, enter the extension of the target file."}));

    // The identical path, then the same file spelt another way.
    for (const QString &target : {b, dir.path() + "./b.bin"}) {
        dialogs.clear();
        // The target has to be chosen again in each round, because the refusal empties the box.
        chooseTarget(target);
        form->BitBtn20->click();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].form, MessageForm::Error);
        EXPECT_EQ(dialogs.messages[0].text, kTargetIsSource);
        EXPECT_TRUE(form->Edit3->text().isEmpty());
        EXPECT_TRUE(form->BitBtn38->isHidden());
        // The user is left in the emptied box. focusWidget() reports this even if the window is
        // not active.
        EXPECT_EQ(form->focusWidget(), form->Edit3);
        EXPECT_EQ(readAll(b), "b");
    }
}

TEST_F(JoinAnyPage, ASourceThatCannotBeOpenedStopsTheRunAndLeavesThePageUsable)
{
    const QString missing = dir.file("b.bin");
    // The missing file is the second of three, so a run that opened its sources one by one while
    // copying would already have written "abc".
    addSources({dir.write("a.bin", "abc"), missing, dir.write("c.bin", "c")});
    const QString target = dir.file("out.bin");
    chooseTarget(target);
    dialogs.answer(Answer::Yes);
    form->BitBtn20->click();
    EXPECT_EQ(dialogs.failureReports,
              QStringList({"Cannot open file \"" + missing + "\". " + corvane::test::missingFileReason() + "."}));
    EXPECT_FALSE(QFile::exists(target)); // refused before anything is created
    expectIdlePage();

    // The list and the target survive the failure: once the file exists, a new confirmation is all
    // the second run needs, and it joins "abc", "b" and "c".
    corvane::test::writeAll(missing, "b");
    dialogs.answer(Answer::Yes);
    form->BitBtn20->click();
    EXPECT_EQ(readAll(target), "abcbc");
}

TEST_F(JoinAnyPage, ATargetThatIsAFolderCannotBeCreated)
{
    addSources({dir.write("a.bin", "a"), dir.write("b.bin", "b")});
    // The folder's name has an extension, so that it passes the extension check and the run gets
    // as far as creating the target.
    const QString folder = dir.file("out.dir");
    ASSERT_TRUE(QDir().mkpath(folder));
    chooseTarget(folder);
    dialogs.answer(Answer::Yes);
    form->BitBtn20->click();
    EXPECT_EQ(dialogs.messages.size(), 1u); // no overwrite warning for a folder
    ASSERT_EQ(dialogs.failureReports.size(), 1);
    // Only the beginning is compared, because the reason that follows comes from the system.
    EXPECT_TRUE(dialogs.failureReports[0].startsWith("Cannot create file \"" + folder + "\". "));
    expectIdlePage();
}

TEST_F(JoinAnyPage, ShowTargetFolderOpensTheTargetsFolder)
{
    chooseTarget(dir.file("out.bin"));
    form->BitBtn38->click();
    // The target file was never created; its folder is enough. The path is handed over with its
    // trailing separator, as dir.path() gives it.
    EXPECT_EQ(dialogs.openedFolders, QStringList({dir.path()}));
}
