// The two join pages meeting failing files: each fault ends the join with its
// message in the failure report, the page's buttons enabled and its bar
// hidden, drawing released, nothing held open and no source changed; the next
// join goes through.
#include "page_fault_fixture.h"

#include "platform/volume.h"
#include "support/error_text.h"
#include "support/special_files.h"
#include "widgets/pixelprogressbar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using corvane::Answer;
namespace faults = corvane::faults;
namespace test = corvane::test;
using faults::kQuotaExceeded;

namespace {

const QList<int64_t> kSourceSizes{1000, 1000, 500};

// The sources of one join and its target.
struct JoinRun {
    QStringList sources;
    QString target;
    QByteArray joined; // what the target holds after a run that goes through
};

struct JoinFault {
    const char *name;
    // Plans the fault; returns the report expected.
    std::function<QString(const JoinRun &)> arrange;
    // The source that the fault deletes, if any: every other keeps its bytes.
    int vanishingSource = -1;
    // Whether an old file stands at the target (the file that was split),
    // which the failed join must leave as it was.
    bool overAnOldFile = true;
};

void PrintTo(const JoinFault &fault, std::ostream *out) { *out << fault.name; }
const auto byName = [](const auto &info) { return std::string(info.param.name); };

// Faults both pages meet the same way.
const JoinFault kJoinFaults[] = {
    {"ReadOfTheSecondSourceFailsHalfWay",
     [](const JoinRun &) {
         faults::failReadsAfter(1500, EIO);
         return QStringLiteral("Stream read error.");
     }},
    {"DiskFullInTheSecondSource",
     [](const JoinRun &) {
         faults::failWritesAfter(1500, ENOSPC);
         return QStringLiteral("Stream write error.");
     }},
    // A stick pulled out during the second source: the target failed.
    {"TargetDeviceGoneInTheSecondSource",
     [](const JoinRun &) {
         faults::failWritesAfter(1500, EIO);
         return QStringLiteral("Stream write error.");
     }},
    {"DiskFullInTheBufferCopy",
     [](const JoinRun &) {
         faults::setKernelCopyAvailable(false);
         faults::failWritesAfter(1500, ENOSPC);
         return QStringLiteral("Stream write error.");
     }},
    // A network file system reports the last bytes' failure at the close.
    {"ClosingTheTargetFails",
     [](const JoinRun &) {
         faults::failClosesOfWrittenFiles(kQuotaExceeded);
         return QStringLiteral("Stream write error.");
     }},
    {"SourceVanishesBeforeTheJoin",
     [](const JoinRun &run) {
         EXPECT_TRUE(QFile::remove(run.sources[1]));
         return "Cannot open file \"" + run.sources[1] + "\". " + test::missingFileReason() + ".";
     },
     1},
    {"SourceVanishesAsItIsOpened",
     [](const JoinRun &run) {
         faults::beforeOpenOf(run.sources[2], [path = run.sources[2]] { QFile::remove(path); });
         return "Cannot open file \"" + run.sources[2] + "\". " + test::missingFileReason() + ".";
     },
     2},
    {"SourceReplacedByAFolder",
     [](const JoinRun &run) {
         EXPECT_TRUE(QFile::remove(run.sources[1]));
         EXPECT_TRUE(QDir().mkdir(run.sources[1]));
         return "Cannot open file \"" + run.sources[1] + "\". " + test::folderReason() + ".";
     },
     1},
    {"SourceHeldByAnotherProgram",
     [](const JoinRun &run) {
         faults::failOpenOf(run.sources[1], ETXTBSY);
         return "Cannot open file \"" + run.sources[1] + "\". " + faults::systemReasonOf(ETXTBSY) + ".";
     }},
    {"TargetIsAFolder",
     [](const JoinRun &run) {
         EXPECT_TRUE(QDir().mkdir(run.target));
         return "Cannot create file \"" + run.target + "\". " + test::folderReason() + ".";
     },
     -1, false},
};

// Faults that only the join-any page can meet: its target may lie anywhere.
const JoinFault kJoinAnyTargetFaults[] = {
    {"TargetFolderVanishes",
     [](const JoinRun &run) {
         EXPECT_TRUE(QDir(QFileInfo(run.target).path()).removeRecursively());
         return "Cannot create file \"" + run.target + "\". " + test::missingFolderReason() + ".";
     },
     -1, false},
    {"TargetFolderVanishesAsTheTargetIsCreated",
     [](const JoinRun &run) {
         faults::beforeOpenOf(run.target, [folder = QFileInfo(run.target).path()] {
             QDir(folder).removeRecursively();
         });
         return "Cannot create file \"" + run.target + "\". " + test::missingFolderReason() + ".";
     },
     -1, false},
};

// A page under test: how its sources and target are set up and joined.
class JoinPageFault : public test::PageFaultTest {
protected:
    virtual JoinRun prepare(const QString &folder) = 0;
    virtual QPushButton *joinButton() const = 0;
    virtual QList<QWidget *> pageControls() const = 0;
    virtual const QWidget *bar() const = 0;

    QStringList writeSources(const QString &folder, const QString &firstName, JoinRun &run)
    {
        EXPECT_TRUE(QDir().mkpath(folder));
        QStringList names;
        for (int k = 1; k <= kSourceSizes.size(); ++k) {
            const QString name = folder + QString(firstName).replace("_part_1", "_part_" + QString::number(k));
            const QByteArray bytes = test::patternBytes(kSourceSizes[k - 1], unsigned(k) + 20);
            test::writeAll(name, bytes);
            names << name;
            run.joined += bytes;
        }
        return names;
    }

    // "Join Files", answering Yes to the confirmation and to the overwrite
    // warning where a file stands at the target.
    void join(const JoinRun &run)
    {
        dialogs.answer(Answer::Yes);
        if (QFileInfo(run.target).isFile())
            dialogs.answer(Answer::Yes);
        joinButton()->click();
    }

    // A folder of the test's, in the system's own spelling as the pages show
    // paths, with its trailing separator.
    QString folderNamed(const QString &name) const { return QDir::toNativeSeparators(dir.file(name + "/")); }

    void runFault(const JoinFault &c)
    {
        const JoinRun run = prepare(folderNamed("first"));
        // The old file holds as many bytes as the sources: no size warning.
        const QByteArray old = test::patternBytes(run.joined.size(), 99);
        if (c.overAnOldFile)
            test::writeAll(run.target, old);
        noteBefore(run.sources);
        if (c.vanishingSource >= 0)
            sourceSums.remove(run.sources[c.vanishingSource]);
        const QString report = c.arrange(run);
        join(run);

        expectFailureHandled(report, pageControls(), bar());
        EXPECT_TRUE(form->updatesEnabled());
        expectFullDeviceKept();
        // The old file is as it was, and no half-joined file is left beside it.
        if (c.overAnOldFile) {
            EXPECT_EQ(test::readAll(run.target), old);
        }
        const QDir targetFolder(QFileInfo(run.target).path());
        EXPECT_EQ(targetFolder.entryList({".corvane-*"}, QDir::Files | QDir::Hidden), QStringList());

        // With the fault gone, a new join goes through.
        faults::clearFaults();
        dialogs.clear();
        const JoinRun again = prepare(folderNamed("again"));
        join(again);
        EXPECT_TRUE(dialogs.failureReports.isEmpty());
        EXPECT_EQ(dialogs.messageTexts().value(1), "Target File Created: " + again.target);
        EXPECT_EQ(test::readAll(again.target), again.joined);
    }
};

class AutoMergePageFault : public JoinPageFault, public ::testing::WithParamInterface<JoinFault> {
protected:
    JoinRun prepare(const QString &folder) override
    {
        JoinRun run;
        run.sources = writeSources(folder, "movie.avi_part_1.avi", run);
        run.target = folder + "movie.avi";
        dialogs.chooseFile(run.sources[0]);
        form->BitBtn26->click();
        EXPECT_EQ(form->ListBox2->count(), kSourceSizes.size());
        EXPECT_EQ(form->Edit5->text(), run.target);
        return run;
    }
    QPushButton *joinButton() const override { return form->BitBtn27; }
    QList<QWidget *> pageControls() const override { return {form->BitBtn26, form->BitBtn27, form->ListBox2}; }
    const QWidget *bar() const override { return form->ProgressBar2; }
};

TEST_P(AutoMergePageFault, EndsWithTheReportAndThePageUsable) { runFault(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Faults, AutoMergePageFault, ::testing::ValuesIn(kJoinFaults),
                         byName);

class JoinAnyPageFault : public JoinPageFault, public ::testing::WithParamInterface<JoinFault> {
protected:
    JoinRun prepare(const QString &folder) override
    {
        JoinRun run;
        run.sources = writeSources(folder, "piece_part_1.bin", run);
        run.target = folder + QDir::toNativeSeparators("target/joined.bin");
        EXPECT_TRUE(QDir().mkpath(folder + "target"));
        form->BitBtn22->click();
        dialogs.chooseFiles(run.sources);
        form->BitBtn19->click();
        dialogs.chooseFile(run.target);
        form->BitBtn21->click();
        return run;
    }
    QPushButton *joinButton() const override { return form->BitBtn20; }
    QList<QWidget *> pageControls() const override
    {
        return {form->BitBtn19, form->BitBtn20, form->BitBtn21, form->BitBtn22,
                form->BitBtn23, form->BitBtn24, form->BitBtn25, form->ListBox1};
    }
    const QWidget *bar() const override { return form->ProgressBar1; }
};

TEST_P(JoinAnyPageFault, EndsWithTheReportAndThePageUsable) { runFault(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Faults, JoinAnyPageFault, ::testing::ValuesIn(kJoinFaults),
                         byName);
INSTANTIATE_TEST_SUITE_P(TargetFaults, JoinAnyPageFault, ::testing::ValuesIn(kJoinAnyTargetFaults),
                         byName);

struct JoinAnyTarget : JoinAnyPageFault {};

TEST_F(JoinAnyTarget, ANameTooLongForTheFileSystemIsReportedAndNothingIsWritten)
{
    JoinRun run = prepare(folderNamed("first"));
    run.target = folderNamed("first/target") + QString(252, 't') + ".bin";
    dialogs.chooseFile(run.target);
    form->BitBtn21->click();
    noteBefore(run.sources);
    join(run);
    // The file system refuses the name; the target's volume check finds it
    // first and says why in words of its own, whatever the system's are.
    EXPECT_FALSE(test::reasonCreatingFails(run.target).isEmpty());
    expectFailureHandled("Cannot create file \"" + run.target + "\". " + corvane::nameTooLongReason() + ".",
                         pageControls(), bar());
    EXPECT_TRUE(QDir(dir.file("first/target")).isEmpty());
}

// A target that links to a device: replacing the target replaces the link,
// never the device behind it.
TEST_F(JoinAnyTarget, ATargetLinkedToADeviceIsReplacedAsALink)
{
    if (!test::isCharacterDevice("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    JoinRun run = prepare(dir.file("first/"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), run.target));
    dialogs.answer(Answer::Yes); // the overwrite warning
    join(run);
    EXPECT_TRUE(dialogs.failureReports.isEmpty());
    EXPECT_TRUE(test::isCharacterDevice("/dev/full"));
    EXPECT_FALSE(QFileInfo(run.target).isSymLink());
    EXPECT_EQ(test::readAll(run.target), run.joined);
}

} // namespace
