// Files dropped from the file manager on each page do what the page's open
// command does, without its dialog; drops are refused while a run is going on.
#include "app/Unit1.h"
#include "help/Unit3.h"
#include "widgets/pixelprogressbar.h"
#include "split/Unit5.h"
#include "support/drops.h"
#include "support/window_fixture.h"
#include "manualjoin/editorview.h"
#include "manualsplit/largetextview.h"

#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <Qsci/qsciscintilla.h>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using corvane::test::ScriptedDialogs;
using corvane::test::TempFolder;

namespace {

// Each test makes files in a temporary folder, shows one page, sends a drop to a widget on it and
// then reads the form's boxes, lists and editors. The drop helper turns plain strings into URLs
// and returns whether the drop was taken, which is a separate matter from what the page then did
// with the files. The form, the scripted dialogs and the folder come from the window fixture, so a
// message or file dialog can be checked without a real one opening.
struct Drop : corvane::test::WindowTest {
    // Sends a drag that enters the widget and drops there; true when the
    // drop was taken.
    bool drop(QWidget *on, const QStringList &files)
    {
        QList<QUrl> urls;
        // Only a string with "://" is parsed as an address; a plain path such as /tmp/a.bin
        // becomes a file URL. Without the distinction the web address in the last test would
        // arrive as a local file name.
        for (const QString &f : files)
            urls << (f.contains("://") ? QUrl(f) : QUrl::fromLocalFile(f));
        return corvane::test::dropUrls(on, urls);
    }
};

} // namespace

TEST_F(Drop, AutoSplitPageOpensTheFirstDroppedFile)
{
    const QString first = dir.write("movie.avi", QByteArray(4096, 'x'));
    const QString second = dir.write("other.bin", "y");
    form->Autosplit1Click();
    EXPECT_TRUE(drop(form->TabSheet2, {first, second}));
    EXPECT_EQ(form->Edit1->text(), first);
    // 4096 bytes / 1024 = 4 KB.
    EXPECT_EQ(form->Label15->text(), "Selected File Size: 4 KB");
    EXPECT_EQ(form->Edit8->text(), dir.path());
    EXPECT_TRUE(dialogs.fileDialogs.empty());
}

TEST_F(Drop, AutoMergePageTakesTheDroppedFileAsTheFirstPartWithItsChecks)
{
    const QString part1 = dir.write("a.txt_part_1.txt", "ab");
    dir.write("a.txt_part_2.txt", "cd");
    const QString second = dir.file("a.txt_part_2.txt");
    form->AutoMerge1Click();
    // The drop itself is taken even though the file fails the page's check: the refusal shows as a
    // message and an empty list.
    EXPECT_TRUE(drop(form->TabSheet5, {second}));
    EXPECT_EQ(dialogs.messageTexts().last(),
              "This file doesn't contain the substring \"_part_1\" suffix. Please, select the first part file!");
    EXPECT_EQ(form->ListBox2->count(), 0);

    EXPECT_TRUE(drop(form->TabSheet5, {part1}));
    // One file was dropped but two are listed, as the second part lies beside the first in the
    // folder.
    EXPECT_EQ(form->ListBox2->count(), 2);
    EXPECT_EQ(form->Edit5->text(), dir.file("a.txt"));
}

TEST_F(Drop, ManualSplitPageOpensTheDroppedFile)
{
    const QString text = dir.write("notes.txt", "one\ntwo\n");
    form->ManualSplitPoints1Click();
    EXPECT_TRUE(drop(form->SynEdit1, {text}));
    EXPECT_FALSE(form->NoSourceLoaded);
    EXPECT_EQ(form->PartCounter, 1);
    EXPECT_TRUE(form->Label2->text().startsWith("File Size: 8 Bytes"));
}

TEST_F(Drop, JoinAnyPageAddsEveryDroppedFileOnce)
{
    const QString a = dir.write("a.bin", "a"), b = dir.write("b.bin", "b");
    form->JoinAnyFiles1Click();
    EXPECT_TRUE(drop(form->ListBox1, {a, b}));
    // Only c.bin is new here; b and a keep the places the first drop gave them.
    EXPECT_TRUE(drop(form->TabSheet3, {b, a, dir.write("c.bin", "c")}));
    QStringList listed;
    for (int i = 0; i < form->ListBox1->count(); ++i)
        listed << form->ListBox1->item(i)->text();
    EXPECT_EQ(listed, (QStringList{a, b, dir.file("c.bin")}));
}

TEST_F(Drop, ManualJoinPageAppendsEachDroppedTextFile)
{
    const QString a = dir.write("a.txt", "first\n"), b = dir.write("b.txt", "second");
    form->ManualJoinTextFiles1Click();
    EXPECT_TRUE(drop(form->TabSheet4, {a, b}));
    // The empty line comes from a line break put between the files: "first\n", "\n", "second".
    EXPECT_EQ(form->SynEdit3->lines(), (QStringList{"first", "", "second"}));
    // Dropped on the text itself, a file is appended too, not pasted as its name.
    EXPECT_TRUE(drop(form->SynEdit3->component()->viewport(), {a}));
    EXPECT_EQ(form->SynEdit3->lines(), (QStringList{"first", "", "second", "first", ""}));
}

TEST_F(Drop, RefusedWhileARunGoesOnOrTheWindowIsDisabledOrTheAddressIsNotAFile)
{
    const QString a = dir.write("a.bin", "a");
    form->JoinAnyFiles1Click();
    {
        // The run lasts as long as this object, so the block ends it before the disabled window is
        // tried on its own.
        const TForm1::RunInProgress running(*form);
        EXPECT_FALSE(drop(form->TabSheet3, {a}));
    }
    form->setEnabled(false);
    EXPECT_FALSE(drop(form->TabSheet3, {a}));
    form->setEnabled(true);
    // One foreign address refuses the whole drop, so a.bin isn't added either.
    EXPECT_FALSE(drop(form->TabSheet3, {a, "https://example.invalid/x.bin"}));
    EXPECT_EQ(form->ListBox1->count(), 0);
    // The same file is taken once nothing stands in the way, which shows that the refusals came
    // from the conditions above.
    EXPECT_TRUE(drop(form->TabSheet3, {a}));
    EXPECT_EQ(form->ListBox1->count(), 1);
}
