#include "run_fixture.h"

#include "app/Unit1.h"
#include "split/Unit5.h"
#include "support/qt_printers.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <map>

namespace test = corvane::test;
using test::RunTest;

namespace {

struct SplitRun : RunTest {
    // 2.5 MiB into parts of 1 MiB: three parts, 16 slices in each whole one.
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
    // The part being written: the last one listed, while it is not whole yet.
    QString partInProgress() const
    {
        const QStringList listed = form->Memo1->toPlainText().split('\n', Qt::SkipEmptyParts);
        if (listed.isEmpty())
            return QString();
        const int64_t written = sizeOf(listed.last());
        return written > 0 && written < partSize ? listed.last() : QString();
    }
    // Parts 1 ... k whole, none after them.
    void expectWholePartsUpTo(int k) const
    {
        for (int i = 1; i <= k; ++i)
            EXPECT_EQ(test::readAll(part(i)), bytes.mid((i - 1) * partSize, partSize)) << "part " << i;
        EXPECT_FALSE(QFileInfo::exists(part(k + 1)));
    }
};

} // namespace

TEST_F(SplitRun, TheWindowIsKeptAliveInsideEachPartWithoutTakingUserInput)
{
    std::map<QString, int> keptAlive; // keep-alives by part, counted as the bar moves inside it
    int64_t part2WhenEscArrived = -1;
    whenBarDrawn(form->ProgressBar3, [&] {
        const QString inProgress = partInProgress();
        if (inProgress.isEmpty())
            return;
        // Esc pressed in the busy dialog while part 2 is copied.
        if (++keptAlive[inProgress] == 1 && inProgress == part(2))
            test::queueKeyClick(busy->windowHandle(), Qt::Key_Escape);
    });
    test::EventWatcher keys([&](QObject *, QEvent *event) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
            && part2WhenEscArrived < 0)
            part2WhenEscArrived = sizeOf(part(2));
    });
    qApp->installEventFilter(&keys);
    split();
    qApp->removeEventFilter(&keys);

    // A keep-alive after every slice but the last of each part.
    EXPECT_EQ(keptAlive, (std::map<QString, int>{{part(1), 15}, {part(2), 15}}));
    // The key waited for the events between parts, and cancelled there.
    EXPECT_EQ(part2WhenEscArrived, partSize);
    expectWholePartsUpTo(2);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"Operation Aborted."});
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isEnabled());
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
    {"BusyDialogInsideAPart", Closed::BusyDialog, CloseWhen::InsidePart2, 2, {"Operation Aborted."}},
};

} // namespace

TEST_P(SplitClose, StopsAtAPartBoundaryWithEveryWrittenPartWhole)
{
    const SplitCloseCase &c = GetParam();
    bool asked = false;
    whenBarDrawn(form->ProgressBar3, [&] {
        const bool now = c.when == CloseWhen::InsidePart2 ? partInProgress() == part(2)
                                                          : sizeOf(part(1)) == partSize;
        if (now && !asked) {
            asked = true;
            test::queueCloseRequest(c.closed == Closed::MainWindow ? form->windowHandle() : busy->windowHandle());
        }
    });
    split();

    EXPECT_TRUE(asked);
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
