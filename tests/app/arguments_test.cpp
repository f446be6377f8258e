// The window started with files: the page they belong on, its list and
// labels as its "Open File" leaves them, and a message naming a file that
// cannot be read.
#include "cli/windowarguments.h"
#include "manualjoin/editorview.h"
#include "support/window_fixture.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

using corvane::cli::Page;

namespace {

struct StartedWith : corvane::test::WindowTest {
    // Relative names are resolved against the test's own folder. The ASSERT_TRUE returns from this
    // helper only, so after a failed opening the calling test still runs its later checks.
    void start(const QStringList &files, std::optional<Page> page = std::nullopt)
    {
        const auto opening = corvane::cli::windowOpening({page, files}, dir.path());
        ASSERT_TRUE(opening);
        form->openAtStart(*opening);
    }
    // The window shows paths with the platform's separators, so expected texts are built the same
    // way.
    QString native(const QString &name) { return QDir::toNativeSeparators(dir.file(name)); }
    QStringList listed(const QListWidget &list)
    {
        QStringList items;
        for (int i = 0; i < list.count(); ++i)
            items << list.item(i)->text();
        return items;
    }
};

} // namespace

TEST_F(StartedWith, APartOpensItsSetFromPartOneOnTheMergePage)
{
    for (int k = 1; k <= 3; ++k)
        dir.write(QStringLiteral("movie.avi_part_%1.avi").arg(k), QByteArray(1000, 'x'));
    // The file given is part 3, yet Edit4 must name part 1 and the list must hold parts 1 to 3;
    // the summary's 3000 bytes are 3 × 1000.
    start({"movie.avi_part_3.avi"});
    EXPECT_EQ(form->PageControl1->currentIndex(), 1);
    EXPECT_EQ(form->statusText(), "To Join Files Produced with Auto-Split Function... ");
    EXPECT_EQ(form->Edit4->text(), native("movie.avi_part_1.avi"));
    EXPECT_EQ(listed(*form->ListBox2), (QStringList{native("movie.avi_part_1.avi"), native("movie.avi_part_2.avi"),
                                                    native("movie.avi_part_3.avi")}));
    EXPECT_EQ(form->Edit5->text(), native("movie.avi"));
    EXPECT_EQ(form->SetSummary->text(), "3 parts, 3000 bytes");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.failureReports.isEmpty());
    EXPECT_TRUE(dialogs.fileDialogs.empty()) << "no dialog shows";
}

TEST_F(StartedWith, AnotherFileIsChosenOnTheAutoSplitPage)
{
    dir.write("movie.avi", QByteArray(4096, 'x'));
    // Runs before the start, so that the page index 0 checked below has to be what opening the
    // file leaves, not what this click leaves.
    form->JoinAnyFiles1Click();
    start({"movie.avi"});
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    EXPECT_EQ(form->Edit1->text(), native("movie.avi"));
    EXPECT_EQ(form->Label15->text(), "Selected File Size: 4 KB");
    EXPECT_EQ(form->Edit8->text(), QDir::toNativeSeparators(dir.path()));
}

TEST_F(StartedWith, SeveralFilesAreListedForJoiningInTheirOrder)
{
    dir.write("b.bin", "b");
    dir.write("a.bin", "a");
    dir.write("x.txt_part_1.txt", "x");
    // The order given is not the sorted one, so a list sorted by name would fail: it would begin
    // with a.bin. A part among several files must not lead to the merge page.
    start({"b.bin", "x.txt_part_1.txt", "a.bin"});
    EXPECT_EQ(form->PageControl1->currentIndex(), 3);
    EXPECT_EQ(listed(*form->ListBox1), (QStringList{native("b.bin"), native("x.txt_part_1.txt"), native("a.bin")}));
}

TEST_F(StartedWith, AChosenPageOpensTheFilesAsItsOwnOpenFileWould)
{
    dir.write("notes.txt", "one\ntwo\n");
    dir.write("more.txt", "three");
    start({"notes.txt"}, Page::ManualSplit);
    EXPECT_EQ(form->PageControl1->currentIndex(), 2);
    EXPECT_FALSE(form->NoSourceLoaded);
    EXPECT_EQ(form->PartCounter, 1);
    // Two words of three letters, each with its line feed: 3 + 1 + 3 + 1 = 8.
    EXPECT_TRUE(form->Label2->text().startsWith("File Size: 8 Bytes"));

    start({"notes.txt", "more.txt"}, Page::ManualJoin);
    EXPECT_EQ(form->PageControl1->currentIndex(), 4);
    // The line feed that ends notes.txt leaves an empty line, and more.txt starts on the line
    // after it.
    EXPECT_EQ(form->SynEdit3->lines(), (QStringList{"one", "two", "", "three"}));

    // The merge page's own check refuses a file that is no first part.
    start({"notes.txt"}, Page::AutoMerge);
    EXPECT_EQ(form->PageControl1->currentIndex(), 1);
    EXPECT_EQ(dialogs.messageTexts().last(),
              "This file doesn't contain the substring \"_part_1\" suffix. Please, select the first part file!");

    // With no files, the chosen page alone decides what opens.
    start({}, Page::JoinAny);
    EXPECT_EQ(form->PageControl1->currentIndex(), 3);
    EXPECT_EQ(form->statusText(), " Join Any Files -- merge any selected files into one single file... ");
}

TEST_F(StartedWith, AFileThatCannotBeReadIsNamedAndTheOthersOpen)
{
    dir.write("a.bin", "a");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    start({"missing.bin", "a.bin", "folder"}, Page::JoinAny);
    // Stops the test here on a wrong count, since the indexing below needs both reports. The
    // readable a.bin between the two bad names must not add a report, nor be lost because of them.
    ASSERT_EQ(dialogs.failureReports.size(), 2);
    EXPECT_TRUE(dialogs.failureReports[0].startsWith("Cannot open file \"" + native("missing.bin") + "\". "));
    EXPECT_TRUE(dialogs.failureReports[1].startsWith("Cannot open file \"" + native("folder") + "\". "));
    EXPECT_EQ(listed(*form->ListBox1), QStringList{native("a.bin")});

    // A part whose first part is gone: the first part is named.
    dir.write("set.bin_part_2.bin", "2");
    // Drops the two reports from above; otherwise the count of 1 below would fail.
    dialogs.clear();
    start({"set.bin_part_2.bin"});
    EXPECT_EQ(form->PageControl1->currentIndex(), 1);
    ASSERT_EQ(dialogs.failureReports.size(), 1);
    EXPECT_TRUE(dialogs.failureReports[0].startsWith("Cannot open file \"" + native("set.bin_part_1.bin") + "\". "));
    // Part 2 does exist, but without part 1 the merge list must stay empty.
    EXPECT_EQ(form->ListBox2->count(), 0);
}
