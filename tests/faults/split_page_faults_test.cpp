// The auto-split page meeting failing files: each fault ends the split with
// its message in the failure report, the window enabled and the busy dialog
// gone, nothing held open, the source unchanged, and a new split works.
#include "page_fault_fixture.h"

#include "platform/volume.h"
#include "support/error_text.h"
#include "support/special_files.h"
#include "widgets/pixelprogressbar.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace faults = corvane::faults;
namespace test = corvane::test;

namespace {

constexpr int64_t kPartSize = 1000;
constexpr int64_t kSourceSize = 2500; // parts of 1000, 1000 and 500 bytes

struct SplitRun {
    QString source;
    QString outFolder; // where the parts go, as a folder dialog gives it
    QString part(int k) const
    {
        return outFolder + QDir::separator() + QFileInfo(source).fileName() + "_part_" + QString::number(k) + "."
            + QFileInfo(source).suffix();
    }
};

struct SplitFault {
    const char *name;
    const char *sourceName;
    // Plans the fault; returns the report expected.
    std::function<QString(const SplitRun &)> arrange;
    // What the case needs of the system: /dev/full, or making symbolic links.
    enum { Anything, FullDevice, SymbolicLinks } needs = Anything;
};

void PrintTo(const SplitFault &fault, std::ostream *out) { *out << fault.name; }

const SplitFault kSplitFaults[] = {
    {"ReadFailsHalfWay", "movie.avi",
     [](const SplitRun &) {
         faults::failReadsAfter(kSourceSize / 2, EIO);
         return QStringLiteral("Stream read error.");
     }},
    {"DiskFullHalfWay", "movie.avi",
     [](const SplitRun &) {
         faults::failWritesAfter(kSourceSize / 2, ENOSPC);
         return QStringLiteral("Stream write error.");
     }},
    // A stick pulled out, or a target whose file system turned read-only:
    // the target failed, not the source.
    {"TargetDeviceGoneHalfWay", "movie.avi",
     [](const SplitRun &) {
         faults::failWritesAfter(kSourceSize / 2, EIO);
         return QStringLiteral("Stream write error.");
     }},
    {"TargetTurnedReadOnlyHalfWay", "movie.avi",
     [](const SplitRun &) {
         faults::failWritesAfter(kSourceSize / 2, EROFS);
         return QStringLiteral("Stream write error.");
     }},
    {"DiskFullInTheBufferCopy", "movie.avi",
     [](const SplitRun &) {
         faults::setKernelCopyAvailable(false);
         faults::failWritesAfter(kSourceSize / 2, ENOSPC);
         return QStringLiteral("Stream write error.");
     }},
    // A network file system reports the last bytes' failure at the close.
    {"ClosingAPartFails", "movie.avi",
     [](const SplitRun &) {
         faults::failClosesOfWrittenFiles(EIO);
         return QStringLiteral("Stream write error.");
     }},
    {"PartIsALinkToAFullDevice", "movie.avi",
     [](const SplitRun &run) {
         // A device is no part: refused before it is opened; the device stays.
         EXPECT_TRUE(QFile::link(QStringLiteral("/dev/full"), run.part(2)));
         return "Cannot create file \"" + run.part(2) + "\". It is a character device.";
     },
     SplitFault::FullDevice},
    {"SourceCannotBeOpened", "movie.avi",
     [](const SplitRun &run) {
         faults::failOpenOf(run.source, EACCES);
         return "Cannot open file \"" + run.source + "\". " + faults::systemReasonOf(EACCES) + ".";
     }},
    {"OutputFolderVanishesAfterThePartOne", "movie.avi",
     [](const SplitRun &run) {
         faults::beforeOpenOf(run.part(2), [folder = run.outFolder] { QDir(folder).removeRecursively(); });
         return "Cannot create file \"" + run.part(2) + "\". " + test::missingFolderReason() + ".";
     }},
    {"PartNameIsAFolder", "movie.avi",
     [](const SplitRun &run) {
         EXPECT_TRUE(QDir().mkdir(run.part(2)));
         return "Cannot create file \"" + run.part(2) + "\". " + test::folderReason() + ".";
     }},
    {"PartNameLinksToTheSource", "movie.avi",
     [](const SplitRun &run) {
         // Creating the part would empty the source before it is read.
         if (!test::makeSymbolicLink(run.part(2), run.source))
             return QString();
         return "Cannot create file \"" + run.part(2) + "\". It is the file being split.";
     },
     SplitFault::SymbolicLinks},
    {"PartNameTooLongForTheFileSystem", nullptr, // a source name of 250 bytes
     [](const SplitRun &run) {
         // The file system refuses the name; the volume check finds it
         // first and says why in words of its own, whatever the system's are.
         EXPECT_FALSE(test::reasonCreatingFails(run.part(1)).isEmpty());
         return "Cannot create file \"" + run.part(1) + "\". " + corvane::nameTooLongReason() + ".";
     }},
};

class SplitPageFault : public test::PageFaultTest, public ::testing::WithParamInterface<SplitFault> {
protected:
    void open(const QString &path)
    {
        dialogs.chooseFile(path);
        form->BitBtn3->click();
    }
    void chooseOutputFolder(const QString &folder)
    {
        dialogs.chooseFolderResult(folder);
        form->BitBtn41->click();
    }
    QList<QWidget *> pageControls() const
    {
        return {form->BitBtn3, form->BitBtn4, form->BitBtn41, form->InBytes, form->BitBtn31, form->Memo1};
    }
};

TEST_P(SplitPageFault, EndsWithTheReportAndTheWindowUsable)
{
    const SplitFault &c = GetParam();
    if (c.needs == SplitFault::FullDevice && !test::isCharacterDevice("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this system";
    const QString name = c.sourceName ? QString::fromLatin1(c.sourceName) : QString(246, 'n') + ".txt";
    const QByteArray bytes = test::patternBytes(kSourceSize, 11);
    SplitRun run{dir.write(name, bytes), dir.file("out")};
    ASSERT_TRUE(QDir().mkdir(run.outFolder));

    open(run.source);
    chooseOutputFolder(run.outFolder);
    form->InBytes->setText(QString::number(kPartSize));
    noteBefore({run.source});
    const QString report = c.arrange(run);
    if (c.needs == SplitFault::SymbolicLinks && report.isEmpty())
        GTEST_SKIP() << "symbolic links cannot be made here";
    form->BitBtn4->click();

    expectFailureHandled(report, pageControls(), form->ProgressBar3);
    expectFullDeviceKept();

    // With the fault gone, the next split goes through.
    faults::clearFaults();
    dialogs.clear();
    const SplitRun again{dir.write("again.bin", bytes), dir.file("again")};
    ASSERT_TRUE(QDir().mkdir(again.outFolder));
    open(again.source);
    chooseOutputFolder(again.outFolder);
    form->BitBtn4->click();
    EXPECT_TRUE(dialogs.failureReports.isEmpty());
    QByteArray joined;
    for (int k = 1; k <= 3; ++k)
        joined += test::readAll(again.part(k));
    EXPECT_EQ(joined, bytes);
}

INSTANTIATE_TEST_SUITE_P(Faults, SplitPageFault, ::testing::ValuesIn(kSplitFaults),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

// An earlier split with checksums lies in the folder; the next split of the
// same file meets a fault. The checksum file there is never left vouching for
// parts that are not there, and never left half-written.
struct SplitChecksumFault : test::PageFaultTest {
    QByteArray bytes = test::patternBytes(kSourceSize, 12);
    QString source = dir.write("movie.avi", bytes);
    QString checksumFile = dir.file("movie.avi.sha256");

    void SetUp() override
    {
        PageFaultTest::SetUp();
        form->ChecksumBox->setChecked(true);
        dialogs.chooseFile(source);
        form->BitBtn3->click();
        form->InBytes->setText(QString::number(kPartSize));
        form->BitBtn4->click();
        ASSERT_TRUE(dialogs.failureReports.isEmpty());
        ASSERT_TRUE(QFile::exists(checksumFile));
        test::writeAll(source, test::patternBytes(kSourceSize, 13));
    }
    // The box is remembered for the next window: off again for the next case.
    void TearDown() override { form->ChecksumBox->setChecked(false); }
    QString part(int k) const { return source + "_part_" + QString::number(k) + ".avi"; }
    QStringList temporaryFiles() const { return QDir(dir.path()).entryList({".corvane-*"}, QDir::Files | QDir::Hidden); }
};

} // namespace

// Part 1 cannot be created: the earlier set is untouched, its checksum file
// with it.
TEST_F(SplitChecksumFault, APartOneThatCannotBeCreatedLeavesTheEarlierChecksumFile)
{
    const QByteArray checksums = test::readAll(checksumFile);
    const QByteArray firstPart = test::readAll(part(1));
    faults::failOpenOf(part(1), EACCES);
    form->BitBtn4->click();
    EXPECT_EQ(dialogs.failureReports,
              QStringList{"Cannot create file \"" + part(1) + "\". " + faults::systemReasonOf(EACCES) + "."});
    EXPECT_EQ(test::readAll(checksumFile), checksums);
    EXPECT_EQ(test::readAll(part(1)), firstPart);
}

// The disk fills as the checksum file is written, after the last part: no
// checksum file is left (neither an empty one nor the earlier set's, which
// the new parts replaced), and no temporary file.
TEST_F(SplitChecksumFault, AChecksumFileThatCannotBeWrittenLeavesNone)
{
    faults::failWritesAfter(kSourceSize, ENOSPC);
    form->BitBtn4->click();
    EXPECT_EQ(dialogs.failureReports, QStringList{"Stream write error."});
    EXPECT_FALSE(QFile::exists(checksumFile));
    EXPECT_EQ(temporaryFiles(), QStringList());
    EXPECT_EQ(test::readAll(part(3)), test::patternBytes(kSourceSize, 13).mid(2 * kPartSize));
}
