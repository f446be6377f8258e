#include "run_fixture.h"

#include "app/Unit1.h"
#include "join/joinengine.h"
#include "support/error_text.h"
#include "support/qt_printers.h"

#include <QCoreApplication>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace test = corvane::test;
using corvane::Answer;
using test::RunTest;

namespace {

enum class Page { AutoMerge, JoinAny };

struct JoinRun : RunTest {
    // Three sources of 1.5 MiB, 1.5 MiB and 1 MiB, a set that one split
    // makes: 24, 24 and 16 slices.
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
    // The source being copied (from 0), or -1 between sources.
    int sourceInProgress() const
    {
        const int64_t written = sizeOf(target);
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
        return QFileInfo::exists(target) && sizeOf(target) == end;
    }
};

} // namespace

TEST_F(JoinRun, TheWindowIsKeptAliveAndDrawnInsideEachSource)
{
    QList<int> keptAlive{0, 0, 0};    // keep-alives by source, counted as the bar moves inside it
    QList<int> barPaints{0, 0, 0};    // paints of the bar while a source is copied
    bool lockedBetweenKeepAlives = true, drawableDuringKeepAlives = true;
    whenJoinBarDrawn([&] {
        const int i = sourceInProgress();
        if (i < 0)
            return;
        ++keptAlive[i];
        lockedBetweenKeepAlives = lockedBetweenKeepAlives && !form->updatesEnabled();
        // Runs inside the keep-alive that follows.
        QMetaObject::invokeMethod(
            form.get(), [&] { drawableDuringKeepAlives = drawableDuringKeepAlives && form->updatesEnabled(); },
            Qt::QueuedConnection);
    });
    test::EventWatcher paints([&](QObject *, QEvent *event) {
        if (event->type() == QEvent::Paint && sourceInProgress() >= 0)
            ++barPaints[sourceInProgress()];
    });
    form->ProgressBar1->installEventFilter(&paints);
    join(Page::JoinAny);

    EXPECT_EQ(test::readAll(target), joined());
    EXPECT_EQ(keptAlive, (QList<int>{23, 23, 15}));
    // Drawing is held off while a source is copied, and lifted while the
    // window catches up, so that the window and its bar are drawn.
    EXPECT_TRUE(lockedBetweenKeepAlives);
    EXPECT_TRUE(drawableDuringKeepAlives);
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(barPaints[i], 0) << "source " << i;
    EXPECT_TRUE(form->updatesEnabled());
    EXPECT_EQ(dialogs.messageTexts().last(), "Target File Created: " + target);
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

TEST_P(JoinClose, EndsTheProgramOnceTheJoinHasFinished)
{
    const JoinCloseCase &c = GetParam();
    bool asked = false;
    int startedWhileClosing = 0;
    whenJoinBarDrawn([&] {
        const bool now = c.inside ? sourceInProgress() == c.source : sourceDone(c.source);
        if (now && !asked) {
            asked = true;
            test::queueCloseRequest(form->windowHandle());
            // A click on the other page's join once the close is taken: the
            // closing window starts nothing new.
            QMetaObject::invokeMethod(
                form.get(),
                [&] {
                    if (!form->closeRequestedDuringRun())
                        return;
                    ++startedWhileClosing;
                    (c.page == Page::JoinAny ? form->BitBtn27 : form->BitBtn20)->click();
                },
                Qt::QueuedConnection);
        }
    });
    join(c.page);

    EXPECT_TRUE(asked);
    EXPECT_EQ(test::readAll(target), joined());
    // Only the confirmation: no "Target File Created", no message of the other page.
    EXPECT_EQ(dialogs.messageTexts(), QStringList{corvane::joinConfirmationText(target)});
    expectProgramEnded();
    expectNothingHeldOrChanged();
}

INSTANTIATE_TEST_SUITE_P(Requests, JoinClose, ::testing::ValuesIn(kJoinCloses),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(JoinRun, AJoinThatFailsAfterACloseRequestIsReportedAndThenTheProgramEnds)
{
    // The second source goes while the first is copied: it is gone by the
    // time the join reaches it.
    bool asked = false;
    whenJoinBarDrawn([&] {
        if (sourceInProgress() == 0 && !asked) {
            asked = true;
            test::queueCloseRequest(form->windowHandle());
            QFile::remove(sources[1]);
        }
    });
    join(Page::JoinAny);

    EXPECT_TRUE(asked);
    EXPECT_EQ(test::readAll(target), contents[0]);
    // The user learns that the target is not whole before the program ends.
    EXPECT_EQ(dialogs.failureReports,
              QStringList{"Cannot open file \"" + sources[1] + "\". " + corvane::test::missingFileReason() + "."});
    expectProgramEnded();
    sourceSums.remove(sources[1]);
    expectNothingHeldOrChanged();
}
