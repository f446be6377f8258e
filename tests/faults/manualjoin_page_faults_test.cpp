// The manual join page saving its document where the writing fails, and
// adding a file whose reading fails (on the worker that reads it): the
// failure report names the stream's error, the document keeps its text (so
// it can be saved elsewhere), nothing stays open and the files it was built
// from keep their bytes.
#include "page_fault_fixture.h"

#include "manualjoin/editortext.h"
#include "manualjoin/editorview.h"

#include <QFile>
#include <QPushButton>

namespace faults = corvane::faults;
namespace test = corvane::test;

namespace {

struct ManualJoinSaveFault : test::PageFaultTest {
    void SetUp() override
    {
        PageFaultTest::SetUp();
        form->ManualJoinTextFiles1Click();
    }
    void addToTheEnd(const QString &path)
    {
        dialogs.chooseFile(path);
        form->BitBtn30->click();
    }
    void save(const QString &path)
    {
        dialogs.chooseFile(path);
        form->BitBtn29->click();
    }
};

TEST_F(ManualJoinSaveFault, AFullDiskAFailedCloseOrADeviceIsReportedAndTheDocumentKept)
{
    const QString first = dir.write("one.txt", QByteArray(40000, 'a') + "\r\n");
    const QString second = dir.write("two.txt", "second\r\n");
    addToTheEnd(first);
    addToTheEnd(second);
    const QStringList document = form->SynEdit3->lines();
    save(dir.file("before.txt"));
    noteBefore({first, second});

    // Simulated: the disk fills half way through the document.
    faults::failWritesAfter(20000, ENOSPC);
    save(dir.file("joined.txt"));
    expectFailureHandled("Stream write error.", {form->BitBtn28, form->BitBtn29, form->BitBtn30, form->SynEdit3},
                         nullptr);
    EXPECT_EQ(form->SynEdit3->lines(), document);
    faults::clearFaults();

    // A network file system reports the last bytes' failure at the close.
    dialogs.clear();
    faults::failClosesOfWrittenFiles(EIO);
    save(dir.file("closed.txt"));
    expectFailureHandled("Stream write error.", {form->BitBtn28, form->BitBtn29, form->BitBtn30, form->SynEdit3},
                         nullptr);
    EXPECT_EQ(form->SynEdit3->lines(), document);
    faults::clearFaults();

    // A name that links to a device: no file to save into, refused before
    // the device is opened.
    if (test::isCharacterDevice("/dev/full")) {
        dialogs.clear();
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), dir.file("full.txt")));
        save(dir.file("full.txt"));
        expectFailureHandled("Cannot create file \"" + dir.file("full.txt") + "\". It is a character device.",
                             {form->BitBtn29}, nullptr);
        EXPECT_TRUE(test::isCharacterDevice("/dev/full"));
    }

    // Saved where there is room, the document is whole.
    dialogs.clear();
    save(dir.file("again.txt"));
    EXPECT_TRUE(dialogs.failureReports.isEmpty());
    EXPECT_EQ(test::readAll(dir.file("again.txt")), test::readAll(dir.file("before.txt")));
}

TEST_F(ManualJoinSaveFault, AReadFailureWhileAFileIsAddedChangesNothing)
{
    const QString kept = dir.write("kept.txt", "kept\r\n");
    addToTheEnd(kept);
    const QString failing = dir.write("failing.txt", QByteArray(100000, 'b'));
    noteBefore({kept, failing});
    for (QPushButton *add : {form->BitBtn28, form->BitBtn30}) {
        dialogs.clear();
        faults::failReadsAfter(30000, EIO);
        dialogs.chooseFile(failing);
        add->click();
        expectFailureHandled("Stream read error.", {form->BitBtn28, form->BitBtn29, form->BitBtn30, form->SynEdit3},
                             nullptr);
        EXPECT_EQ(form->SynEdit3->lines(), (QStringList{"kept", ""}));
        EXPECT_TRUE(form->SynEdit3->isVisible());
        EXPECT_EQ(form->SynEdit4->count(), 0);
        faults::clearFaults();
    }
}

} // namespace
