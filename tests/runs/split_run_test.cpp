#include "run_fixture.h"

#include "app/Unit1.h"
#include "platform/numfmt.h"
#include "split/Unit5.h"
#include "widgets/progresslinelabel.h"
#include "support/qt_printers.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace test = corvane::test;
using test::RunTest;

namespace {

// What a split of three parts stopped after its second tells after "Operation Aborted.".
const QString kTwoOfThreeLeft = QStringLiteral(
    "Parts 1 to 2 of the 3 parts were written before the split stopped. The rest of the file is in no part yet.");

struct SplitRun : RunTest {
    // 2.5 MiB into parts of 1 MiB: three parts, 16 steps in each whole one.
    const int64_t partSize = kMiB;
    const QByteArray bytes = test::patternBytes(5 * kMiB / 2, 11);
    const QString source = dir.write("movie.bin", bytes);

    QString part(int k) const { return source + "_part_" + QString::number(k) + ".bin"; }

    void split()
    {
        noteBefore({source});
        dialogs.chooseFile(source);
        form->BitBtn3->click();
        form->InBytes->setText(QString::number(partSize));
        form->BitBtn4->click();
    }
    // The part being written (1, 2, 3): the last one listed.
    int partInProgress() const { return int(form->Memo1->toPlainText().split('\n', Qt::SkipEmptyParts).size()); }
    // Parts 1 ... k whole, none after them.
    void expectWholePartsUpTo(int k) const
    {
        for (int i = 1; i <= k; ++i)
            EXPECT_EQ(test::readAll(part(i)), bytes.mid((i - 1) * partSize, partSize)) << "part " << i;
        EXPECT_FALSE(QFileInfo::exists(part(k + 1)));
    }
};

} // namespace

TEST_F(SplitRun, InsideAPartTheWindowIsDrawnAndFollowsTheBytesWhileUserInputWaitsForTheNextPart)
{
    std::map<int, int> steps; // steps of the worker by part
    bool barPainted = false;
    int64_t part2WhenEscArrived = -1;
    QString progressInPart2;
    onStep = [&](int64_t done) {
        const int k = partInProgress();
        if (++steps[k] != 3 || k != 2)
            return;
        // Esc in the busy dialog while part 2 is copied, as the desktop
        // hands it on; and a repaint of the bar asked for.
        QTest::keyClick(busy->windowHandle(), Qt::Key_Escape);
        barPainted = false;
        form->ProgressBar3->update();
        // The worker waits until the window has painted the bar and caught
        // up with the bytes, the key still unhandled.
        holdWorkerUntil = [&, done] {
            const corvane::RunProgress *run = form->runProgress();
            if (!barPainted || !run || run->bytesDone != partSize + done)
                return false;
            progressInPart2 = QStringLiteral("part %1 of %2, %3 of %4 bytes, cancel asked: %5")
                                  .arg(run->unit)
                                  .arg(run->units)
                                  .arg(run->bytesDone)
                                  .arg(run->totalBytes)
                                  .arg(busy->AbortRequested);
            return true;
        };
    };
    test::EventWatcher paints([&](QObject *, QEvent *event) {
        if (event->type() == QEvent::Paint)
            barPainted = true;
    });
    form->ProgressBar3->installEventFilter(&paints);
    test::EventWatcher keys([&](QObject *, QEvent *event) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
            && part2WhenEscArrived < 0)
            part2WhenEscArrived = sizeOf(part(2));
    });
    qApp->installEventFilter(&keys);
    split();
    qApp->removeEventFilter(&keys);

    // A step after every one but the last of each part.
    EXPECT_EQ(steps, (std::map<int, int>{{1, 15}, {2, 15}}));
    EXPECT_EQ(progressInPart2, QStringLiteral("part 2 of 3, %1 of %2 bytes, cancel asked: 0")
                                   .arg(partSize + 3 * kStep)
                                   .arg(bytes.size()));
    // The key waited for the events between parts, and cancelled there.
    EXPECT_EQ(part2WhenEscArrived, partSize);
    expectWholePartsUpTo(2);
    EXPECT_EQ(dialogs.messageTexts(), (QStringList{"Operation Aborted.", kTwoOfThreeLeft}));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(form->runProgress(), nullptr);
    expectNothingHeldOrChanged();
}

// The line under "Please, wait ..." read as the window reads it, at points
// of a split whose bytes move at 256 KB a second by the run's clock.
TEST_F(SplitRun, TheBusyDialogTellsThePartTheBytesTheSpeedAndTheTimeLeft)
{
    const int64_t stepsPerPart = partSize / kStep;
    form->setRunClock([this] {
        const corvane::RunProgress *run = form->runProgress();
        return std::chrono::milliseconds(run ? run->bytesDone / kStep * 250 : 0);
    });
    std::map<int, int> steps;
    QStringList lines;
    onStep = [&](int64_t done) {
        const int k = partInProgress();
        ++steps[k];
        if (!((k == 1 && steps[k] == 1) || (k == 2 && steps[k] == 8) || (k == 3 && steps[k] == 4)))
            return;
        const int64_t runDone = (k - 1) * partSize + done;
        holdWorkerUntil = [&, runDone] {
            const corvane::RunProgress *run = form->runProgress();
            if (!run || run->bytesDone != runDone)
                return false;
            form->showRunProgress();
            lines << busy->ProgressLine->line();
            return true;
        };
    };
    split();

    const QChar point = corvane::userDecimalSeparator();
    const auto sized = [point](QString text) { return text.replace('.', point); };
    EXPECT_EQ(stepsPerPart, 16);
    EXPECT_EQ(lines, (QStringList{sized("Part 1 of 3 \u00b7 64 KB of 2.5 MB"),
                                  sized("Part 2 of 3 \u00b7 1.5 MB of 2.5 MB \u00b7 256 KB/s \u00b7 about 4 s left"),
                                  sized("Part 3 of 3 \u00b7 2.25 MB of 2.5 MB \u00b7 256 KB/s \u00b7 about 1 s left")}));
    EXPECT_EQ(busy->ProgressLine->line(), "") << "cleared for the next split";
    expectWholePartsUpTo(3);
    expectNothingHeldOrChanged();
}

// Twenty parts on a bar of 16 pixels: its step is 0, and it follows the
// bytes of the whole split instead of staying empty.
TEST_F(SplitRun, ABarWithMorePartsThanPixelsFollowsTheBytes)
{
    const int64_t smallPart = 2 * kStep;
    form->ProgressBar3->setFixedWidth(16);
    QList<int> drawnInParts, expected;
    onStep = [&](int64_t done) {
        const int64_t runDone = (partInProgress() - 1) * smallPart + done;
        expected << int(std::max<int64_t>(1, 16 * runDone / bytes.size()));
        holdWorkerUntil = [&, runDone] {
            const corvane::RunProgress *run = form->runProgress();
            if (!run || run->bytesDone != runDone)
                return false;
            drawnInParts << form->ProgressBar3->drawnPosition();
            return true;
        };
    };
    noteBefore({source});
    dialogs.chooseFile(source);
    form->BitBtn3->click();
    form->InBytes->setText(QString::number(smallPart));
    form->BitBtn4->click();

    EXPECT_EQ(form->ProgressBar3->step(), 0);
    EXPECT_EQ(drawnInParts.size(), 20);
    EXPECT_EQ(drawnInParts, expected);
    EXPECT_EQ(drawnInParts.value(9), 7) << "halfway through the tenth part";
    EXPECT_EQ(test::readAll(part(20)), bytes.right(smallPart));
    expectNothingHeldOrChanged();
}

// The greyed "Split File" clicked while the last part (not a whole one, so
// no empty part follows) is copied: the click meets the button still greyed
// and starts nothing once the split has ended.
TEST_F(SplitRun, AClickOnTheGreyedSplitFileDuringTheLastPartDoesNothing)
{
    int busyShows = 0;
    test::EventWatcher dialog([&](QObject *, QEvent *event) {
        if (event->type() == QEvent::Show)
            ++busyShows;
    });
    busy->installEventFilter(&dialog);
    std::optional<test::ButtonWatch> splitFile;
    onStep = [&](int64_t) {
        if (partInProgress() == 3 && !splitFile) {
            splitFile.emplace(form->BitBtn4);
            clickAsTheDesktop(form->BitBtn4);
        }
    };
    split();
    // Whatever is still on its way arrives now.
    QTest::qWait(50);

    ASSERT_TRUE(splitFile);
    EXPECT_EQ(splitFile->pressesWhileGreyed, 1);
    EXPECT_EQ(splitFile->clicks, 0);
    EXPECT_EQ(busyShows, 1);
    expectWholePartsUpTo(3);
    EXPECT_EQ(form->Memo1->toPlainText().split('\n').size(), 3);
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
    EXPECT_TRUE(form->BitBtn4->isEnabled());
    expectNothingHeldOrChanged();
}

namespace {

enum class CloseWhen { InsidePart2, AtTheEventsBeforePart2 };
enum class Closed { MainWindow, BusyDialog };

struct SplitCloseCase {
    const char *name;
    Closed closed;
    CloseWhen when;
    int wholeParts;
    QStringList messages;
};

struct SplitClose : SplitRun, ::testing::WithParamInterface<SplitCloseCase> {};

const SplitCloseCase kSplitCloses[] = {
    // The close box or Alt+F4 on the (disabled) main window: Cancel, and the program ends.
    {"WindowInsideAPart", Closed::MainWindow, CloseWhen::InsidePart2, 2, {}},
    {"WindowBetweenParts", Closed::MainWindow, CloseWhen::AtTheEventsBeforePart2, 1, {}},
    // Alt+F4 on the busy dialog: its Cancel; the program goes on.
    {"BusyDialogInsideAPart", Closed::BusyDialog, CloseWhen::InsidePart2, 2, {"Operation Aborted.", kTwoOfThreeLeft}},
};

} // namespace

TEST_P(SplitClose, IsTakenAtOnceAndStopsAtAPartBoundaryWithEveryWrittenPartWhole)
{
    const SplitCloseCase &c = GetParam();
    bool asked = false;
    int64_t partWhenTaken = -1;
    QString statusWhenTaken;
    const auto ask = [&] {
        asked = true;
        test::queueCloseRequest(c.closed == Closed::MainWindow ? form->windowHandle() : busy->windowHandle());
    };
    if (c.when == CloseWhen::InsidePart2) {
        onStep = [&](int64_t) {
            if (partInProgress() != 2 || asked)
                return;
            ask();
            // The worker waits until the window has taken the request: at
            // once, in the middle of the part.
            holdWorkerUntil = [&] {
                const bool taken = c.closed == Closed::MainWindow ? form->closeRequestedDuringRun()
                                                                  : busy->AbortRequested;
                if (taken) {
                    partWhenTaken = sizeOf(part(2));
                    statusWhenTaken = form->statusText();
                }
                return taken;
            };
        };
    } else {
        // Asked as part 1 is drawn whole, taken by the events before part 2.
        whenBarDrawn(form->ProgressBar3, [&] {
            if (!asked && sizeOf(part(1)) == partSize)
                ask();
        });
    }
    split();

    EXPECT_TRUE(asked);
    if (c.when == CloseWhen::InsidePart2) {
        EXPECT_GT(partWhenTaken, 0);
        EXPECT_LT(partWhenTaken, partSize);
        // The window says what its close waits for; the busy dialog's close
        // is a Cancel, with nothing to wait for.
        if (c.closed == Closed::MainWindow)
            EXPECT_EQ(statusWhenTaken, "Closing: the split stops after the current part, then Corvane closes.");
        else
            EXPECT_FALSE(statusWhenTaken.startsWith("Closing")) << statusWhenTaken.toStdString();
    }
    expectWholePartsUpTo(c.wholeParts);
    EXPECT_EQ(dialogs.messageTexts(), c.messages);
    if (c.closed == Closed::MainWindow) {
        expectProgramEnded();
    } else {
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->isEnabled());
        EXPECT_FALSE(busy->isVisible());
    }
    expectNothingHeldOrChanged();
}

INSTANTIATE_TEST_SUITE_P(Requests, SplitClose, ::testing::ValuesIn(kSplitCloses),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SplitRun, ACloseRequestWithNoRunClosesAtOnce)
{
    test::queueCloseRequest(form->windowHandle());
    QCoreApplication::processEvents();
    expectProgramEnded();
}
