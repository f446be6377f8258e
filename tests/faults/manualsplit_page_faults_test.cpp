// The manual split page meeting failing files when it reads a file or writes
// a piece: the fault reaches the failure report, the page stays usable,
// nothing but the source shown is held open and the source keeps its bytes.
// A failed piece is not left behind, and the view, the selection, the offset
// and the caption stay as they were, so the same piece can be saved again.
#include "manual_split_driver.h"
#include "page_fault_fixture.h"

#include "manualsplit/largetext.h"
#include "platform/system.h"
#include "support/error_text.h"
#include "support/special_files.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <atomic>
#include <filesystem>
#include <thread>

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
    // A network file system reports the last bytes' failure at the close.
    {"ClosingThePieceFails",
     [](PieceRun &) {
         faults::failClosesOfWrittenFiles(ENOSPC);
         return QStringLiteral("Stream write error.");
     }},
    {"PieceIsALinkToAFullDevice",
     [](PieceRun &run) {
         // A device is no file to write a piece into: refused before it is opened.
         EXPECT_TRUE(QFile::link(QStringLiteral("/dev/full"), run.piece));
         return "Cannot create file \"" + run.piece + "\". It is a character device.";
     },
     true},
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
         run.piece = QDir::toNativeSeparators(QFileInfo(run.piece).path() + "/" + QString(260, 'p') + ".txt");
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

TEST_P(ManualSplitPageFault, APieceThatFailsLeavesNothingBehindAndCanBeSavedAgain)
{
    if (GetParam().needsFullDevice && !test::isCharacterDevice("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this system";
    const QByteArray bytes = fortyLines();
    PieceRun run{dir.write("notes.txt", bytes), QDir::toNativeSeparators(dir.file("pieces/piece1.txt"))};
    ASSERT_TRUE(QDir().mkdir(dir.file("pieces")));
    page.open(run.source);
    ASSERT_TRUE(page.clickAt(kPoint));
    const QString label = form->Label1->text();
    const QString caption = form->windowTitle();
    noteBefore({run.source});
    keptOpen = {QFileInfo(run.source).canonicalFilePath()};
    const QString report = GetParam().arrange(run);
    const bool pieceStoodThere = QFileInfo(run.piece).isSymLink() || QFileInfo(run.piece).isDir();
    page.cut(run.piece);

    expectFailureHandled(report, pageControls(), nullptr);
    EXPECT_TRUE(form->SynEdit1->isVisible());
    expectFullDeviceKept();
    // A piece cut short is not left looking whole; what stood there stays.
    EXPECT_EQ(QFileInfo(run.piece).exists() || QFileInfo(run.piece).isSymLink(), pieceStoodThere);
    EXPECT_EQ(form->SplitOffset, 0);
    EXPECT_EQ(form->PartCounter, 1);
    EXPECT_EQ(form->windowTitle(), caption);
    EXPECT_EQ(form->Label1->text(), label);
    EXPECT_EQ(form->SynEdit1->selLength(), kPieceSize);
    EXPECT_EQ(form->SynEdit1->text().startOffset(), 0);

    // The same selection saved again gives the piece, and the rest follows on.
    faults::clearFaults();
    dialogs.clear();
    const QString again = dir.file("again.txt");
    page.cut(again);
    EXPECT_EQ(dialogs.fileDialogs.back().fileName, run.source + "_part_1.txt");
    const QString rest = dir.file("rest.txt");
    page.cutTheRest(rest);
    EXPECT_TRUE(dialogs.failureReports.isEmpty());
    EXPECT_EQ(dialogs.fileDialogs.back().fileName, run.source + "_part_2.txt");
    EXPECT_EQ(test::readAll(again), bytes.left(kPieceSize));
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

namespace {

// What another program does to the source while the page shows it; false
// when the system refused the change.
struct SourceChange {
    const char *name;
    std::function<bool(const QString &source)> change;
    bool shortened;
};

void PrintTo(const SourceChange &change, std::ostream *out) { *out << change.name; }

const SourceChange kSourceChanges[] = {
    {"Shrunk", [](const QString &source) { return QFile::resize(source, 100); }, true},
    {"Grown",
     [](const QString &source) {
         QFile file(source);
         return file.open(QIODevice::Append) && file.write("one more line\r\n") > 0;
     },
     false},
    {"ReplacedByARenameAsEditorsSave",
     [](const QString &source) {
         // The same size, other bytes, under the same name.
         QByteArray other = test::readAll(source);
         other.replace('a', 'z');
         const QString saved = source + ".new";
         test::writeAll(saved, other);
         std::error_code failed;
         std::filesystem::rename(QFile::encodeName(saved).toStdString(), QFile::encodeName(source).toStdString(),
                                 failed);
         return !failed;
     },
     false},
    {"TouchedWithTheSameSize",
     [](const QString &source) {
         QFile file(source);
         const QDateTime written = QFileInfo(source).lastModified();
         return file.open(QIODevice::ReadWrite) &&
                file.setFileTime(written.addSecs(-3600), QFileDevice::FileModificationTime);
     },
     false},
    {"Deleted", [](const QString &source) { return QFile::remove(source); }, false},
};

class ManualSplitChangedSourceCase : public test::PageFaultTest, public ::testing::WithParamInterface<SourceChange> {
protected:
    test::ManualSplitDriver page{*form, dialogs};
    void SetUp() override
    {
        PageFaultTest::SetUp();
        page.show();
    }
};

TEST_P(ManualSplitChangedSourceCase, ASourceChangedOnDiskIsRefusedAndNothingChanges)
{
    const QByteArray bytes = fortyLines();
    const QString source = dir.write("notes.txt", bytes);
    page.open(source);
    // A first piece, so that the exit guard has something to guard.
    ASSERT_TRUE(page.clickAt({1, 11}));
    page.cut(dir.file("first.txt"));
    ASSERT_EQ(test::readAll(dir.file("first.txt")), bytes.left(10 * 99));
    ASSERT_TRUE(page.clickAt({1, 21}));
    const QString label = form->Label1->text();
    const QString caption = form->windowTitle();
    const int64_t selected = form->SynEdit1->selLength();
    ASSERT_EQ(selected, kPieceSize - 10 * 99);

    if (corvane::kWindowsBuild && GetParam().name == std::string("Deleted"))
        GTEST_SKIP() << "Windows keeps a deleted file's name and bytes while the view holds it open";
    if (!GetParam().change(source)) {
        // Windows refuses to shorten, delete or rename over a file that a
        // program holds open and mapped; elsewhere every change must happen.
        ASSERT_TRUE(corvane::kWindowsBuild) << "the change failed";
        GTEST_SKIP() << "this system keeps a file that the view holds open and maps from this change";
    }
    page.cut(dir.file("second.txt"));
    const QString refusal = corvane::sourceChangedMessage(source);
    EXPECT_EQ(dialogs.failureReports, QStringList{refusal});
    EXPECT_FALSE(QFileInfo::exists(dir.file("second.txt")));
    EXPECT_EQ(form->SplitOffset, 10 * 99);
    EXPECT_EQ(form->PartCounter, 2);
    EXPECT_EQ(form->windowTitle(), caption);
    EXPECT_EQ(form->Label1->text(), label);
    EXPECT_EQ(form->SynEdit1->selLength(), selected);
    EXPECT_EQ(form->SynEdit1->text().bytesAllThere(), !GetParam().shortened);

    // Select All and Cut and Save: refused the same way, and the text stays,
    // so the exit guard still asks.
    page.cutTheRest(dir.file("rest.txt"));
    EXPECT_EQ(dialogs.failureReports, (QStringList{refusal, refusal}));
    EXPECT_FALSE(QFileInfo::exists(dir.file("rest.txt")));
    EXPECT_EQ(form->SplitOffset, 10 * 99);
    dialogs.answer(corvane::Answer::No);
    EXPECT_FALSE(form->manualSplitExitGuard());

    // The view shows the text that was read, or a notice where its bytes are
    // gone; drawing it reads nothing past the file's end.
    EXPECT_FALSE(form->SynEdit1->grab().isNull());
    if (!GetParam().shortened) {
        // The file's 27th line, of "a", is the view's 17th after the first piece.
        EXPECT_EQ(form->SynEdit1->text().lineText(17), QString(97, 'a'));
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, ManualSplitChangedSourceCase, ::testing::ValuesIn(kSourceChanges),
                         [](const auto &info) { return std::string(info.param.name); });

// 4 MiB of short lines: read in windows of 256 KiB, in sixteen reads or more.
QByteArray fourMebibytesOfLines()
{
    QByteArray text;
    while (text.size() < (4 << 20))
        text += "a short line of the file to split\r\n";
    return text;
}

// Runs on the window's thread from the reading worker, which waits for it.
void onWindowThread(QObject *window, const std::function<void()> &action)
{
    QMetaObject::invokeMethod(window, action, Qt::BlockingQueuedConnection);
}

QPoint centreOf(const QWidget *control) { return control->mapTo(control->window(), control->rect().center()); }

TEST_F(ManualSplitOpenFault, TheLoadShowsHowMuchIsReadAndClicksMeanwhileDoNothing)
{
    const QByteArray bytes = fourMebibytesOfLines();
    const QString source = dir.write("big.txt", bytes);
    auto *panelCaption = form->Original_Code->findChild<QLabel *>(QStringLiteral("Original_CodeCaption"));
    ASSERT_NE(panelCaption, nullptr);
    std::atomic<int> reads{0};
    QString shownHalfWay;
    bool pageEnabledHalfWay = true;
    faults::beforeEachRead([&] {
        if (++reads != 8)
            return;
        // Half way: the caption follows the bytes read (it is brought up to
        // date a few times a second).
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < giveUp) {
            onWindowThread(form.get(), [&] { shownHalfWay = panelCaption->text(); });
            if (shownHalfWay != QStringLiteral("Loading File ..."))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Clicks on "Cut and Save" and "Select All" as the desktop hands them to the window.
        onWindowThread(form.get(), [&] {
            pageEnabledHalfWay = form->TabSheet1->isEnabled();
            for (QWidget *button : {static_cast<QWidget *>(form->BitBtn2), static_cast<QWidget *>(form->BitBtn17)})
                QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier, centreOf(button));
        });
    });
    page.open(source);
    faults::clearFaults();

    const QRegularExpression percent(QStringLiteral("^Loading File \\.\\.\\. (\\d+)%$"));
    const QRegularExpressionMatch match = percent.match(shownHalfWay);
    ASSERT_TRUE(match.hasMatch()) << shownHalfWay.toStdString();
    EXPECT_GT(match.captured(1).toInt(), 0);
    EXPECT_LT(match.captured(1).toInt(), 100);
    EXPECT_FALSE(pageEnabledHalfWay);

    // The text shows, and the clicks did nothing: no select-first message,
    // nothing selected.
    EXPECT_TRUE(dialogs.failureReports.isEmpty());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(form->SynEdit1->isVisible());
    EXPECT_TRUE(form->TabSheet1->isEnabled());
    EXPECT_EQ(form->Label1->text(), QString());
    EXPECT_FALSE(form->SynEdit1->selAvail());
    EXPECT_EQ(form->SynEdit1->text().fileSize(), bytes.size());
    EXPECT_EQ(panelCaption->text(), QStringLiteral("Loading File ..."));
}

TEST_F(ManualSplitOpenFault, AClosedWindowStopsTheLoadAndCloses)
{
    const QString source = dir.write("big.txt", fourMebibytesOfLines());
    std::atomic<int> reads{0};
    faults::beforeEachRead([&] {
        // Slow reads, so that the page looks at the request before the end.
        if (++reads == 4)
            onWindowThread(form.get(), [&] { form->close(); });
        else if (reads > 4)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });
    page.open(source);
    faults::clearFaults();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(dialogs.failureReports.isEmpty());
    EXPECT_LT(reads.load(), 16); // stopped before the end
    EXPECT_EQ(form->SynEdit1->lineCount(), 0);
}

} // namespace
