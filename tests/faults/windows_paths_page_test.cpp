// Windows has its own things that are no regular file: folders (refused with
// the system's own reason, as opening one reports), devices by their
// reserved names in any folder, and pipes in their own namespace. The pages
// meet them as sources and targets: refused at once with what they are,
// before anything is deleted or created, and nothing stays open.
#include "page_check_fixture.h"
#include "page_commands.h"

#include "platform/filestream.h"
#include "widgets/pixelprogressbar.h"
#include "platform/system.h"
#include "manualjoin/editorview.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>

using corvane::Answer;
namespace test = corvane::test;

namespace {

// Drives the pages through PageCommands, built on the base fixture's form and dialogs. Each test
// sets up a path that is no regular file, runs a command on it and then compares the report, the
// controls and what is left on disk or on the page.
struct WindowsPathsPage : test::PageCheckTest {
    test::PageCommands pages{*form, dialogs};

    void SetUp() override
    {
        // The skip returns before the base class's SetUp, so on other systems neither that nor a
        // test body runs.
        if (!corvane::kWindowsBuild)
            GTEST_SKIP() << "Windows only: reserved device names, the pipe namespace and the system's reason for a "
                            "folder (the POSIX kinds have their own page tests)";
        PageCheckTest::SetUp();
    }
};

TEST_F(WindowsPathsPage, AFolderAsTheSplitSourceIsRefusedBeforeAnyPartIsCreated)
{
    const QString source = dir.file("movie.avi");
    ASSERT_TRUE(QDir().mkdir(source));
    ASSERT_TRUE(QDir().mkdir(dir.file("out")));
    noteBefore({});
    pages.split(source, dir.folder("out"), 1000);
    expectFailureHandled("Cannot open file \"" + source + "\". " + corvane::systemReason(5 /* access denied */) + ".",
                         {form->BitBtn3, form->BitBtn4, form->BitBtn41}, form->ProgressBar3);
    // With 1000 bytes a part, a split that got under way would put movie.avi_part_1.avi here and
    // list it in Memo1, so both being empty shows that the source was refused first.
    EXPECT_TRUE(QDir(dir.file("out")).isEmpty());
    EXPECT_TRUE(form->Memo1->toPlainText().isEmpty());
}

TEST_F(WindowsPathsPage, ADeviceAPipeOrAFolderMetByAJoinIsRefusedBeforeTheOldTargetIsDeleted)
{
    const QString a = dir.write("a.bin", "a");
    const QString b = dir.write("b.bin", "b");
    const QString oldTarget = dir.write("joined.bin", "the old target");
    ASSERT_TRUE(QDir().mkdir(dir.file("folder.bin")));
    // In the first case a.bin is good and only the second source is a device, so a join that
    // opened its sources one by one while writing would already have replaced joined.bin.
    const struct {
        QStringList sources;
        QString target;
        QString report;
    } cases[] = {
        {{a, dir.file("NUL")}, oldTarget,
         "Cannot open file \"" + dir.file("NUL") + "\". It is a character device."},
        {{a, b}, "\\\\.\\pipe\\corvane-join.bin",
         "Cannot create file \"\\\\.\\pipe\\corvane-join.bin\". It is a named pipe."},
        {{a, b}, dir.file("folder.bin"),
         "Cannot create file \"" + dir.file("folder.bin") + "\". " + corvane::systemReason(5) + "."},
    };
    // Taken once, since no case may add or remove a name; a leftover of one case fails the later
    // ones as well.
    const QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        dialogs.clear();
        noteBefore({a, b, oldTarget});
        dialogs.answer(Answer::Yes); // confirmation
        // The second Yes is queued only for a target that exists. In the first case it agrees to
        // the loss of joined.bin, which must still be there afterwards.
        if (corvane::fileExists(c.target))
            dialogs.answer(Answer::Yes); // overwrite warning
        pages.joinAny(c.sources, c.target);
        expectFailureHandled(c.report, {form->BitBtn19, form->BitBtn20, form->BitBtn22}, form->ProgressBar1);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entries);
    }
}

TEST_F(WindowsPathsPage, ADeviceAsATextToAddIsRefusedAndTheDocumentKept)
{
    const QString text = dir.write("one.txt", "one\r\n");
    // The document must hold something first, or a refusal that emptied it would pass the
    // comparison at the end.
    pages.addToTheEnd(text);
    const QStringList document = form->SynEdit3->lines();
    dialogs.clear();
    noteBefore({text});
    pages.addToTheEnd(dir.file("CON"));
    expectFailureHandled("Cannot open file \"" + dir.file("CON") + "\". It is a character device.",
                         {form->BitBtn28, form->BitBtn29, form->BitBtn30}, nullptr);
    EXPECT_EQ(form->SynEdit3->lines(), document);
}

} // namespace
