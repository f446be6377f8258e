#include "run_fixture.h"

#include "app/Unit1.h"
#include "join/joinengine.h"
#include "platform/sha256.h"
#include "split/checksumfile.h"
#include "platform/numfmt.h"
#include "widgets/progresslinelabel.h"
#include "support/error_text.h"
#include "support/qt_printers.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QLineEdit>
#include <QCoreApplication>
#include <QDropEvent>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QListWidget>
#include <QPushButton>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace test = corvane::test;
using corvane::Answer;
using test::RunTest;

namespace {

enum class Page { AutoMerge, JoinAny };

struct JoinRun : RunTest {
    // Three sources of 1.5 MiB, 1.5 MiB and 1 MiB, a set that one split
    // makes: 24, 24 and 16 steps of the worker.
    const QList<QByteArray> contents{test::patternBytes(3 * kMiB / 2, 1), test::patternBytes(3 * kMiB / 2, 2),
                                     test::patternBytes(kMiB, 3)};
    QStringList sources;
    QString target;

    // Runs `drawn` each time either join page's bar is drawn at a new place.
    void whenJoinBarDrawn(const std::function<void()> &drawn)
    {
        whenBarDrawn(form->ProgressBar1, drawn);
        whenBarDrawn(form->ProgressBar2, drawn);
    }

    // Writes the sources as a split set (for the auto-merge page) and joins
    // them on the page, answering Yes to the confirmation.
    void join(Page page)
    {
        for (int k = 1; k <= contents.size(); ++k)
            sources << dir.write(QStringLiteral("data.bin_part_%1.bin").arg(k), contents[k - 1]);
        target = dir.file("data.bin");
        noteBefore(sources);
        dialogs.answer(Answer::Yes);
        // The page in front, as the user sees it.
        if (page == Page::AutoMerge)
            form->AutoMerge1Click();
        else
            form->JoinAnyFiles1Click();
        if (page == Page::AutoMerge) {
            dialogs.chooseFile(sources.first());
            form->BitBtn26->click();
            form->BitBtn27->click();
        } else {
            dialogs.chooseFiles(sources);
            form->BitBtn19->click();
            dialogs.chooseFile(target);
            form->BitBtn21->click();
            form->BitBtn20->click();
        }
    }
    QByteArray joined() const { return contents[0] + contents[1] + contents[2]; }
    // The names of the page's controls that take input now, in their order.
    QStringList enabledOnPage(Page page) const
    {
        QWidget *sheet = page == Page::JoinAny ? form->TabSheet3 : form->TabSheet5;
        QStringList names;
        for (QWidget *child : sheet->findChildren<QWidget *>())
            if (child->isEnabled() && !child->objectName().isEmpty() && !child->objectName().startsWith("qt_"))
                names << child->objectName();
        names.sort();
        return names;
    }
    // What the join has written so far: into its file beside the target,
    // which takes the target's name once it is whole.
    int64_t written() const
    {
        const QFileInfoList writing =
            QDir(dir.path()).entryInfoList({QStringLiteral(".corvane-*")}, QDir::Files | QDir::Hidden);
        return writing.isEmpty() ? sizeOf(target) : writing.first().size();
    }
    // The source being copied (from 0), or -1 between sources.
    int sourceInProgress() const
    {
        const int64_t written = this->written();
        int64_t end = 0;
        for (int i = 0; i < contents.size(); ++i) {
            const int64_t start = end;
            end += contents[i].size();
            if (written > start && written < end)
                return i;
        }
        return -1;
    }
    // Whether source i has just been copied whole.
    bool sourceDone(int i) const
    {
        int64_t end = 0;
        for (int k = 0; k <= i; ++k)
            end += contents[k].size();
        return written() == end;
    }
};

} // namespace

// The line over each join page's bar at points of the join, its bytes
// moving at 256 KB a second by the run's clock; gone once the join ends.
TEST_F(JoinRun, EachJoinPageTellsTheSourceTheBytesTheSpeedAndTheTimeLeft)
{
    form->setRunClock([this] {
        const corvane::RunProgress *run = form->runProgress();
        return std::chrono::milliseconds(run ? run->bytesDone / kStep * 250 : 0);
    });
    const QChar point = corvane::userDecimalSeparator();
    const auto sized = [point](QString text) { return text.replace('.', point); };
    for (const Page page : {Page::AutoMerge, Page::JoinAny}) {
        corvane::ProgressLineLabel *line = page == Page::JoinAny ? form->ProgressLine1 : form->ProgressLine2;
        QList<int> steps{0, 0, 0};
        QStringList lines;
        bool shownWhileRunning = true;
        onStep = [&](int64_t done) {
            const int i = sourceInProgress();
            if (i < 0)
                return;
            ++steps[i];
            if (!((i == 0 && steps[i] == 1) || (i == 1 && steps[i] == 8) || (i == 2 && steps[i] == 12)))
                return;
            int64_t runDone = done;
            for (int k = 0; k < i; ++k)
                runDone += contents[k].size();
            holdWorkerUntil = [&, runDone] {
                const corvane::RunProgress *run = form->runProgress();
                if (!run || run->bytesDone != runDone)
                    return false;
                form->showRunProgress();
                lines << line->line();
                shownWhileRunning = shownWhileRunning && line->isVisible() && line->accessibleName() == line->text();
                return true;
            };
        };
        sources.clear();
        QFile::remove(target);
        join(page);

        EXPECT_EQ(test::readAll(target), joined());
        EXPECT_EQ(lines, (QStringList{sized("Part 1 of 3 \u00b7 64 KB of 4 MB"),
                                      sized("Part 2 of 3 \u00b7 2 MB of 4 MB \u00b7 256 KB/s \u00b7 about 8 s left"),
                                      sized("Part 3 of 3 \u00b7 3.75 MB of 4 MB \u00b7 256 KB/s \u00b7 about 1 s left")}))
            << (page == Page::JoinAny ? "join any" : "auto-merge");
        EXPECT_TRUE(shownWhileRunning);
        EXPECT_FALSE(line->isVisible());
        EXPECT_EQ(line->line(), "");
    }
    expectNothingHeldOrChanged();
}

TEST_F(JoinRun, InsideEachSourceTheWindowIsDrawnWithItsDrawingLockLifted)
{
    QList<int> steps{0, 0, 0};     // steps of the worker by source
    QList<int> barPaints{0, 0, 0}; // paints of the bar while a source is copied
    bool drawableWhileCopying = true;
    onStep = [&](int64_t) {
        const int i = sourceInProgress();
        if (i < 0)
            return;
        drawableWhileCopying = drawableWhileCopying && form->updatesEnabled();
        if (++steps[i] == 2) {
            // The worker waits until the window has painted its bar.
            const int paintsBefore = barPaints[i];
            form->ProgressBar1->update();
            holdWorkerUntil = [&, i, paintsBefore] { return barPaints[i] > paintsBefore; };
        }
    };
    test::EventWatcher paints([&](QObject *, QEvent *event) {
        if (event->type() == QEvent::Paint && sourceInProgress() >= 0)
            ++barPaints[sourceInProgress()];
    });
    form->ProgressBar1->installEventFilter(&paints);
    join(Page::JoinAny);

    EXPECT_EQ(test::readAll(target), joined());
    EXPECT_EQ(steps, (QList<int>{23, 23, 15}));
    // Drawing is held off while a source is opened and closed, and lifted
    // while its bytes move, so that the window and its bar are drawn.
    EXPECT_TRUE(drawableWhileCopying);
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(barPaints[i], 0) << "source " << i;
    EXPECT_TRUE(form->updatesEnabled());
    EXPECT_EQ(dialogs.messageTexts().last(), "Target File Created: " + target);
    expectNothingHeldOrChanged();
}

// The greyed "Open File" of the auto-merge page clicked while its last
// source is copied: the click meets the button still greyed, and no open
// dialog comes before or after "Target File Created: ".
TEST_F(JoinRun, AClickOnTheGreyedOpenFileDuringTheLastMergeSourceDoesNothing)
{
    std::optional<test::ButtonWatch> openFile;
    onStep = [&](int64_t) {
        if (sourceInProgress() == 2 && !openFile) {
            openFile.emplace(form->BitBtn26);
            clickAsTheDesktop(form->BitBtn26);
        }
    };
    join(Page::AutoMerge);
    QTest::qWait(50);

    ASSERT_TRUE(openFile);
    EXPECT_EQ(openFile->pressesWhileGreyed, 1);
    EXPECT_EQ(openFile->clicks, 0);
    EXPECT_EQ(test::readAll(target), joined());
    EXPECT_EQ(dialogs.messageTexts(),
              (QStringList{corvane::joinConfirmationText(target), "Target File Created: " + target}));
    EXPECT_EQ(dialogs.fileDialogs.size(), 1u); // the one that chose the first part
    EXPECT_TRUE(form->BitBtn26->isEnabled());
    expectNothingHeldOrChanged();
}

// A shortcut pressed while a source is copied waits with the rest of the
// input, and acts at the next boundary.
TEST_F(JoinRun, AShortcutDuringASourceActsAtTheNextBoundary)
{
    QAction action(QStringLiteral("Look"), form.get());
    action.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    action.setShortcutContext(Qt::ApplicationShortcut);
    form->addAction(&action);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Where the run stood each time the shortcut acted.
    QStringList triggered;
    QObject::connect(&action, &QAction::triggered, [&] {
        triggered << (sourceInProgress() >= 0 ? QStringLiteral("inside source %1").arg(sourceInProgress())
                                              : QStringLiteral("between sources, target %1 bytes").arg(written()));
    });
    bool pressed = false;
    onStep = [&](int64_t) {
        if (sourceInProgress() == 0 && !pressed) {
            pressed = true;
            QTest::keyClick(form->windowHandle(), Qt::Key_K, Qt::ControlModifier);
        }
    };
    join(Page::JoinAny);

    EXPECT_TRUE(pressed);
    EXPECT_EQ(triggered, QStringList{QStringLiteral("between sources, target %1 bytes").arg(contents[0].size())});
    EXPECT_EQ(test::readAll(target), joined());
    expectNothingHeldOrChanged();
}

// A button pressed by an assistive tool while a source is copied (no input
// event, so nothing to hold) runs its command at the next boundary: the
// save dialog of "Target File" opens between sources, and the running join
// keeps the target it started with.
TEST_F(JoinRun, AButtonPressedByAnAssistiveToolDuringASourceActsAtTheNextBoundary)
{
    const QString chosen = dir.file("chosen.bin");
    bool pressed = false, clickedInsideTheSource = false;
    QString dialogsInsideTheSource;
    onStep = [&](int64_t) {
        if (sourceInProgress() != 0)
            return;
        if (!pressed) {
            pressed = true;
            dialogs.chooseFile(chosen);
            QObject::connect(form->BitBtn21, &QPushButton::clicked, [&] { clickedInsideTheSource = sourceInProgress() == 0; });
            QAccessibleInterface *button = QAccessible::queryAccessibleInterface(form->BitBtn21);
            ASSERT_TRUE(button && button->actionInterface());
            button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            // The worker waits until the button has been pressed.
            holdWorkerUntil = [&] { return clickedInsideTheSource; };
            return;
        }
        dialogsInsideTheSource += QString::number(dialogs.fileDialogs.size());
    };
    join(Page::JoinAny);

    EXPECT_TRUE(clickedInsideTheSource);
    // Source files and target chosen before the run; nothing more inside the source.
    EXPECT_FALSE(dialogsInsideTheSource.isEmpty());
    EXPECT_TRUE(dialogsInsideTheSource.count('2') == dialogsInsideTheSource.size()) << dialogsInsideTheSource.toStdString();
    EXPECT_EQ(dialogs.fileDialogs.size(), 3u);
    EXPECT_EQ(form->Edit3->text(), chosen);
    EXPECT_EQ(test::readAll(target), joined());
    EXPECT_FALSE(QFileInfo::exists(chosen));
    EXPECT_EQ(dialogs.messageTexts().last(), "Target File Created: " + target);
    expectNothingHeldOrChanged();
}

// Files dropped on the window while a source is copied are refused.
TEST_F(JoinRun, ADropDuringASourceIsRefused)
{
    const QString dropped = dir.write("dropped.bin", "x");
    int refused = 0;
    onStep = [&](int64_t) {
        if (sourceInProgress() != 1 || refused > 0)
            return;
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(dropped)});
        const QPoint at = centreOf(form->ListBox1);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form->windowHandle(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form->windowHandle(), &drop);
        refused = !enter.isAccepted() && !drop.isAccepted() ? 1 : -1;
    };
    join(Page::JoinAny);

    EXPECT_EQ(refused, 1);
    EXPECT_EQ(form->ListBox1->count(), 3);
    EXPECT_EQ(test::readAll(target), joined());
    expectNothingHeldOrChanged();
}

namespace {

struct JoinCloseCase {
    const char *name;
    Page page;
    // Asked while this source is copied, or once it is whole (delivered at
    // the refresh between sources).
    int source;
    bool inside;
};

struct JoinClose : JoinRun, ::testing::WithParamInterface<JoinCloseCase> {};

const JoinCloseCase kJoinCloses[] = {
    {"JoinAnyInsideTheFirstSource", Page::JoinAny, 0, true},
    {"AutoMergeInsideTheSecondSource", Page::AutoMerge, 1, true},
    {"JoinAnyBetweenSources", Page::JoinAny, 0, false},
    {"AutoMergeInsideTheLastSource", Page::AutoMerge, 2, true},
};

} // namespace

TEST_P(JoinClose, IsTakenAtOnceAndEndsTheProgramOnceTheJoinHasFinished)
{
    const JoinCloseCase &c = GetParam();
    bool asked = false;
    int64_t targetWhenTaken = -1;
    // What the window shows once the close is taken.
    QString statusWhenTaken;
    QStringList enabledWhenTaken;
    const auto ask = [&] {
        asked = true;
        test::queueCloseRequest(form->windowHandle());
        // A click on the other page's join once the close is taken: the
        // closing window starts nothing new.
        QMetaObject::invokeMethod(
            form.get(),
            [&] {
                if (form->closeRequestedDuringRun())
                    (c.page == Page::JoinAny ? form->BitBtn27 : form->BitBtn20)->click();
            },
            Qt::QueuedConnection);
    };
    if (c.inside) {
        onStep = [&](int64_t) {
            if (sourceInProgress() != c.source || asked)
                return;
            ask();
            // The worker waits until the window has taken the request: at
            // once, in the middle of the source.
            holdWorkerUntil = [&] {
                if (form->closeRequestedDuringRun()) {
                    targetWhenTaken = written();
                    statusWhenTaken = form->statusText();
                    enabledWhenTaken = enabledOnPage(c.page);
                }
                return form->closeRequestedDuringRun();
            };
        };
    } else {
        // Asked as the source is drawn whole, taken by the refresh after it.
        whenJoinBarDrawn([&] {
            if (!asked && sourceDone(c.source))
                ask();
        });
    }
    join(c.page);

    EXPECT_TRUE(asked);
    if (c.inside) {
        int64_t before = 0;
        for (int i = 0; i < c.source; ++i)
            before += contents[i].size();
        EXPECT_GT(targetWhenTaken, before);
        EXPECT_LT(targetWhenTaken, before + contents[c.source].size());
        // The close is seen at once: the status bar says what it waits for,
        // and only the bar and its line are left on the page.
        EXPECT_EQ(statusWhenTaken,
                  "Closing: the join runs to its end (it cannot be stopped halfway), then Corvane closes.");
        const QStringList leftOnPage = c.page == Page::JoinAny ? QStringList{"ProgressBar1", "ProgressLine1"}
                                                               : QStringList{"ProgressBar2", "ProgressLine2"};
        EXPECT_EQ(enabledWhenTaken, leftOnPage);
        EXPECT_FALSE(form->PageControl1->tabBar()->isEnabled());
        EXPECT_FALSE(form->BitBtn5->isEnabled()) << "Close";
        EXPECT_FALSE(form->menuBar()->isEnabled());
    }
    EXPECT_EQ(test::readAll(target), joined());
    // Only the confirmation: no "Target File Created", no message of the other page.
    EXPECT_EQ(dialogs.messageTexts(), QStringList{corvane::joinConfirmationText(target)});
    expectProgramEnded();
    expectNothingHeldOrChanged();
}

INSTANTIATE_TEST_SUITE_P(Requests, JoinClose, ::testing::ValuesIn(kJoinCloses),
                         [](const auto &info) { return std::string(info.param.name); });

// The join fails after the close request (a folder now stands where its
// file was to take the target's name): the user learns that before the
// program ends.
TEST_F(JoinRun, AJoinThatFailsAfterACloseRequestIsReportedAndThenTheProgramEnds)
{
    bool asked = false;
    onStep = [&](int64_t) {
        if (sourceInProgress() == 0 && !asked) {
            asked = true;
            test::queueCloseRequest(form->windowHandle());
            QFile::remove(target);
            QDir().mkdir(target);
        }
    };
    join(Page::JoinAny);

    EXPECT_TRUE(asked);
    EXPECT_TRUE(QFileInfo(target).isDir());
    ASSERT_EQ(dialogs.failureReports.size(), 1);
    EXPECT_TRUE(dialogs.failureReports[0].startsWith("Cannot create file \"" + target + "\". "))
        << dialogs.failureReports[0].toStdString();
    expectProgramEnded();
    expectNothingHeldOrChanged();
}

// A merge whose bytes differ from the set's checksum file, the window closed
// while it runs: its error box comes before the program ends.
TEST_F(JoinRun, AMismatchAfterACloseRequestIsReportedAndThenTheProgramEnds)
{
    corvane::writeChecksumFile(dir.file("data.bin.sha256"),
                               {{"data.bin_part_1.bin", corvane::sha256Of(contents[0])},
                                {"data.bin_part_2.bin", corvane::sha256Of("other bytes")},
                                {"data.bin_part_3.bin", corvane::sha256Of(contents[2])}});
    bool asked = false;
    onStep = [&](int64_t) {
        if (sourceInProgress() == 0 && !asked) {
            asked = true;
            test::queueCloseRequest(form->windowHandle());
        }
    };
    join(Page::AutoMerge);

    EXPECT_TRUE(asked);
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().form, corvane::MessageForm::Error);
    EXPECT_TRUE(dialogs.messages.back().text.contains("part 2 of 3")) << dialogs.messages.back().text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(test::readAll(target + ".checksum-mismatch"), joined());
    expectProgramEnded();
    expectNothingHeldOrChanged();
}
