// The manual split page meeting failing files when it reads a file or writes
// a piece: the fault reaches the failure report, the page stays usable,
// nothing is held open and the source keeps its bytes. After a failed piece
// the offset moves on all the same and the part number stays, so the next
// piece starts after the text that left the view.
#include "manual_split_driver.h"
#include "page_fault_fixture.h"

#include "support/error_text.h"
#include "support/special_files.h"

#include <QDir>
#include <QFile>
#include <QLabel>

using corvane::TextPosition;
namespace faults = corvane::faults;
namespace test = corvane::test;

namespace {

// 40 lines of 99 bytes with CR LF: a click at the start of line 31 selects 2970 bytes.
QByteArray fortyLines()
{
    QByteArray text;
    for (int i = 0; i < 40; ++i)
        text += QByteArray(97, char('a' + i % 26)) + "\r\n";
    return text;
}
const TextPosition kPoint{1, 31};
constexpr int64_t kPieceSize = 30 * 99;

struct PieceRun {
    QString source;
    QString piece;
};

struct PieceFault {
    const char *name;
    // Plans the fault and names the piece; returns the report expected.
    std::function<QString(PieceRun &)> arrange;
    bool needsFullDevice = false;
};

void PrintTo(const PieceFault &fault, std::ostream *out) { *out << fault.name; }

const PieceFault kPieceFaults[] = {
    {"ReadFailsHalfWay",
     [](PieceRun &) {
         faults::failReadsAfter(kPieceSize / 2, EIO);
         return QStringLiteral("Stream read error.");
     }},
    {"DiskFullHalfWay",
     [](PieceRun &) {
         faults::failWritesAfter(kPieceSize / 2, ENOSPC);
         return QStringLiteral("Stream write error.");
     }},
    {"PieceIsALinkToAFullDevice",
     [](PieceRun &run) {
         // A device is no file to write a piece into: refused before it is opened.
         EXPECT_TRUE(QFile::link(QStringLiteral("/dev/full"), run.piece));
         return "Cannot create file \"" + run.piece + "\". It is a character device.";
     },
     true},
    // Windows only marks a file that the view holds open for deletion: its
    // name stays until the view lets it go, so it cannot vanish there.
    {"SourceVanishesBeforeTheCut",
     [](PieceRun &run) {
         EXPECT_TRUE(QFile::remove(run.source));
         return "Cannot open file \"" + run.source + "\". " + test::missingFileReason() + ".";
     }},
    {"PieceFolderVanishes",
     [](PieceRun &run) {
         EXPECT_TRUE(QDir(QFileInfo(run.piece).path()).removeRecursively());
         return "Cannot create file \"" + run.piece + "\". " + test::missingFolderReason() + ".";
     }},
    {"PieceNameIsAFolder",
     [](PieceRun &run) {
         EXPECT_TRUE(QDir().mkdir(run.piece));
         return "Cannot create file \"" + run.piece + "\". " + test::folderReason() + ".";
     }},
    {"PieceNameTooLongForTheFileSystem",
     [](PieceRun &run) {
         run.piece = QFileInfo(run.piece).path() + "/" + QString(260, 'p') + ".txt";
         const QString reason = test::reasonCreatingFails(run.piece);
         EXPECT_FALSE(reason.isEmpty());
         return "Cannot create file \"" + run.piece + "\". " + reason + ".";
     }},
};

class ManualSplitPageFault : public test::PageFaultTest, public ::testing::WithParamInterface<PieceFault> {
protected:
    test::ManualSplitDriver page{*form, dialogs};
    void SetUp() override
    {
        PageFaultTest::SetUp();
        page.show();
    }
    QList<QWidget *> pageControls() const
    {
        return {form->BitBtn1, form->BitBtn2, form->BitBtn17, form->BitBtn18, form->BitBtn8, form->SynEdit1};
    }
};

TEST_P(ManualSplitPageFault, APieceThatFailsIsReportedAndTheNextPieceFollowsOn)
{
    if (GetParam().needsFullDevice && !test::isCharacterDevice("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this system";
    if (GetParam().name == std::string("SourceVanishesBeforeTheCut") && corvane::kWindowsBuild)
        GTEST_SKIP() << "Windows keeps the name of a file the view holds open until the view lets it go";
    const QByteArray bytes = fortyLines();
    PieceRun run{dir.write("notes.txt", bytes), dir.file("pieces/piece1.txt")};
    ASSERT_TRUE(QDir().mkdir(dir.file("pieces")));
    page.open(run.source);
    ASSERT_TRUE(page.clickAt(kPoint));
    noteBefore({run.source});
    const QString report = GetParam().arrange(run);
    if (!QFileInfo::exists(run.source))
        sourceSums.clear(); // the fault took it away
    page.cut(run.piece);

    expectFailureHandled(report, pageControls(), nullptr);
    EXPECT_TRUE(form->SynEdit1->isVisible());
    expectFullDeviceKept();
    EXPECT_EQ(form->SplitOffset, kPieceSize);
    EXPECT_EQ(form->PartCounter, 1);

    // The rest goes into the next piece, from the offset reached.
    faults::clearFaults();
    dialogs.clear();
    test::writeAll(run.source, bytes); // back, where the fault took it
    const QString rest = dir.file("rest.txt");
    page.cutTheRest(rest);
    EXPECT_TRUE(dialogs.failureReports.isEmpty());
    EXPECT_EQ(dialogs.fileDialogs.back().fileName, run.source + "_part_1.txt");
    EXPECT_EQ(test::readAll(rest), bytes.mid(kPieceSize));
}

INSTANTIATE_TEST_SUITE_P(Faults, ManualSplitPageFault, ::testing::ValuesIn(kPieceFaults),
                         [](const auto &info) { return std::string(info.param.name); });

struct ManualSplitOpenFault : ManualSplitPageFault {};

TEST_F(ManualSplitOpenFault, AFileThatFailsWhileReadIsReportedAndTheNextOpenWorks)
{
    const QByteArray bytes = fortyLines();
    const QString source = dir.write("notes.txt", bytes);
    noteBefore({source});
    faults::failReadsAfter(1000, EIO);
    page.open(source);
    expectFailureHandled("Stream read error.", {form->BitBtn1, form->BitBtn2}, nullptr);
    EXPECT_FALSE(form->SynEdit1->isVisible()); // "Loading File ..." stays until a file is read
    EXPECT_EQ(form->SynEdit1->lineCount(), 0);

    faults::clearFaults();
    dialogs.clear();
    page.open(source);
    EXPECT_TRUE(dialogs.failureReports.isEmpty());
    EXPECT_TRUE(form->SynEdit1->isVisible());
    EXPECT_EQ(form->SynEdit1->lineCount(), 41);
}

} // namespace
