// Long runs that end while the user works in another program are told by a
// desktop notification: what finished and where, or that it failed. Runs that
// end under the user's eyes, short runs, declined or cancelled runs and runs
// ended by closing the window are not.
#include "app/Unit1.h"
#include "split/Unit5.h"
#include "support/error_text.h"
#include "support/qt_printers.h"
#include "support/recording_notifier.h"
#include "support/window_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using corvane::Answer;
using namespace std::chrono_literals;

namespace {

struct RunNotices : corvane::test::WindowTest {
    corvane::test::RecordingNotifier notifier;

    void SetUp() override
    {
        WindowTest::SetUp();
        form->setNotifier(&notifier);
        form->setNoticeAfter(0ms);
        elsewhere.callOnTimeout([] { QApplication::setActiveWindow(nullptr); });
    }
    // The user turns to another program as the run starts, and stays there
    // (the busy dialog takes the focus when it shows).
    QTimer elsewhere;
    void turnAwayDuringTheRun()
    {
        QApplication::setActiveWindow(nullptr);
        elsewhere.start(0);
    }
    void TearDown() override { elsewhere.stop(); }
    void split(const QString &source, const QString &size, const QString &folder = QString())
    {
        dialogs.chooseFile(source);
        form->BitBtn3->click();
        if (!folder.isEmpty()) {
            dialogs.chooseFolderResult(folder);
            form->BitBtn41->click();
        }
        form->InBytes->setText(size);
        form->BitBtn4->click();
        elsewhere.stop();
    }
    void join(const QStringList &sources, const QString &target)
    {
        form->ListBox1->clear();
        dialogs.chooseFiles(sources);
        form->BitBtn19->click();
        dialogs.chooseFile(target);
        form->BitBtn21->click();
        form->BitBtn20->click();
        elsewhere.stop();
    }
    QStringList sentTexts() const
    {
        QStringList texts;
        for (const auto &n : notifier.sent)
            texts << n.summary + " | " + n.body;
        return texts;
    }
};

} // namespace

TEST_F(RunNotices, ASplitThatEndsUnseenTellsItsPartsAndFolder)
{
    const QString source = dir.write("movie.bin", corvane::test::patternBytes(25));
    turnAwayDuringTheRun();
    split(source, "10");
    EXPECT_EQ(sentTexts(), QStringList{"Split finished | movie.bin was split into 3 parts in " + dir.path()});

    // A chosen output folder is where the parts are.
    notifier.sent.clear();
    const QString out = dir.file("out");
    ASSERT_TRUE(QDir().mkpath(out));
    turnAwayDuringTheRun();
    split(source, "20", out);
    EXPECT_EQ(sentTexts(), QStringList{"Split finished | movie.bin was split into 2 parts in " + out});
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(RunNotices, ASplitWatchedShortOrCancelledTellsNothing)
{
    const QString source = dir.write("movie.bin", corvane::test::patternBytes(25));
    // The user watches the busy dialog.
    QApplication::setActiveWindow(form.get());
    split(source, "10");
    EXPECT_EQ(form->Memo1->document()->blockCount(), 3);

    // A split shorter than the notice time.
    form->setNoticeAfter(std::chrono::hours(1));
    turnAwayDuringTheRun();
    split(source, "10");
    form->setNoticeAfter(0ms);

    // Cancelled: the user was there to cancel it.
    QTimer::singleShot(0, busy, [this] {
        QApplication::setActiveWindow(nullptr);
        busy->BitBtn1->click();
    });
    split(source, "10");
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"Operation Aborted."});

    // Without a notifier nothing is sent either.
    form->setNotifier(nullptr);
    turnAwayDuringTheRun();
    split(source, "10");
    EXPECT_TRUE(notifier.sent.empty());
}

TEST_F(RunNotices, AFailedSplitTellsTheErrorOfItsFailureReport)
{
    const QString gone = dir.file("gone.bin");
    // The split fails as soon as the busy dialog is up; the user turns away
    // as it takes the focus.
    const QMetaObject::Connection away =
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, [](QWindow *window) {
            if (window)
                QApplication::setActiveWindow(nullptr);
        });
    turnAwayDuringTheRun();
    split(gone, "10");
    QObject::disconnect(away);
    const QString error = "Cannot open file \"" + gone + "\". " + corvane::test::missingFileReason() + ".";
    EXPECT_EQ(sentTexts(), QStringList{"Split failed | " + error});
    EXPECT_EQ(dialogs.failureReports, QStringList{error});
}

TEST_F(RunNotices, AJoinTellsItsTargetBeforeItsClosingMessageOrTellsItsFailure)
{
    const QString a = dir.write("a.bin", "abc");
    const QString b = dir.write("b.bin", "de");
    const QString target = dir.file("joined.bin");
    size_t sentAtMessage = 99;
    dialogs.onMessage = [&](const corvane::test::ShownMessage &shown) {
        if (shown.text.startsWith("Target File Created: "))
            sentAtMessage = notifier.sent.size();
    };
    dialogs.answer(Answer::Yes);
    turnAwayDuringTheRun();
    join({a, b}, target);
    EXPECT_EQ(sentTexts(), QStringList{"Join finished | Target File Created: " + target});
    EXPECT_EQ(sentAtMessage, 1u) << "told before the message box waits for the user";
    EXPECT_EQ(corvane::test::readAll(target), "abcde");

    // Declined: nothing ran.
    notifier.sent.clear();
    dialogs.answer(Answer::No);
    turnAwayDuringTheRun();
    join({a, b}, dir.file("other.bin"));
    EXPECT_TRUE(notifier.sent.empty());

    // A source that is gone: the run fails.
    const QString gone = dir.file("gone.bin");
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::Yes); // the target exists
    turnAwayDuringTheRun();
    join({a, gone}, target);
    const QString error = "Cannot open file \"" + gone + "\". " + corvane::test::missingFileReason() + ".";
    EXPECT_EQ(sentTexts(), QStringList{"Join failed | " + error});

    // Watched: nothing.
    notifier.sent.clear();
    QApplication::setActiveWindow(form.get());
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::Yes);
    join({a, b}, target);
    EXPECT_TRUE(notifier.sent.empty());
    EXPECT_TRUE(dialogs.scriptUsedUp());
}
