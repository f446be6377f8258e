// The manual join page saving its document where the writing fails, and
// adding a file whose reading fails or which changes on disk while it is
// read (on the worker that reads it): the failure report names the stream's
// error or the change, the document keeps its text (so it can be saved
// elsewhere), nothing stays open and the files it was built from keep their
// bytes.
#include "page_fault_fixture.h"

#include "manualjoin/editortext.h"
#include "manualjoin/editorview.h"
#include "textcore/textfile.h"

#include <QFile>
#include <QPushButton>
#include <atomic>
#include <functional>
#include <thread>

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

// The file is read on a worker in pieces of 4 MiB: one of 5 MB is read in
// two, and changed by another program just before the second.
TEST_F(ManualJoinSaveFault, AFileThatChangesSizeWhileItIsReadIsRefusedAndNothingIsAdded)
{
    if (corvane::kWindowsBuild)
        GTEST_SKIP() << "Windows lets no other program write a file while the page reads it";
    const QString kept = dir.write("kept.txt", "kept\r\n");
    addToTheEnd(kept);
    const struct {
        const char *what;
        std::function<bool(QFile &)> change;
    } changes[] = {
        {"shrinks", [](QFile &file) { return file.resize(1000); }},
        {"grows", [](QFile &file) { return file.open(QIODevice::Append) && file.write("more") == 4; }},
    };
    for (const auto &change : changes) {
        for (QPushButton *add : {form->BitBtn28, form->BitBtn30}) {
            const QString changing = dir.write("changing.txt", QByteArray(5000000, 'c'));
            noteBefore({kept});
            dialogs.clear();
            std::atomic<int> reads{0};
            std::atomic<bool> changed{false};
            const std::thread::id window = std::this_thread::get_id();
            faults::beforeEachRead([&] {
                if (std::this_thread::get_id() != window && ++reads == 2) {
                    QFile file(changing);
                    changed = change.change(file);
                }
            });
            dialogs.chooseFile(changing);
            add->click();
            faults::clearFaults();
            ASSERT_TRUE(changed) << change.what;
            expectFailureHandled(corvane::sourceChangedMessage(changing),
                                 {form->BitBtn28, form->BitBtn29, form->BitBtn30, form->SynEdit3}, nullptr);
            EXPECT_EQ(form->SynEdit3->lines(), (QStringList{"kept", ""})) << change.what;
            EXPECT_TRUE(form->SynEdit3->isVisible()) << change.what;
            EXPECT_EQ(form->SynEdit4->count(), 0) << change.what;
        }
    }
}

} // namespace
