// The desktop's close request during a run, as X11 delivers it: the program
// runs on the xcb platform under Xvfb with openbox, and wmctrl asks a window
// to close as its close button does. (The run tests queue the request inside
// Qt on the offscreen platform; this is the way it comes from a real window
// manager.)
#include "x11_desktop.h"

#include "support/temp_files.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace test = corvane::test;

namespace {

const QString kMainWindow = QStringLiteral("Maltrove Corvane Pro");
const QString kBusyDialog = QStringLiteral("Working...");

// The program with a run started in it (tests/runs/desktop_run_child.cpp).
class Child {
public:
    Child(const test::X11Desktop &desktop, const QStringList &arguments)
    {
        process_.setProcessEnvironment(desktop.environment());
        // What the program says of a crash shows in the test's own output.
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(DESKTOP_RUN_CHILD), arguments);
    }
    ~Child()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    // What it printed so far.
    QStringList lines()
    {
        process_.waitForReadyRead(0);
        while (process_.canReadLine())
            lines_ << QString::fromUtf8(process_.readLine()).chopped(1);
        return lines_;
    }
    bool said(const QString &line) { return lines().contains(line); }
    QStringList messages() { return lines().filter(QRegularExpression(QStringLiteral("^message: "))); }
    bool running() const { return process_.state() != QProcess::NotRunning; }
    // Waits at most `limit` for the program to end.
    bool endsWithin(std::chrono::milliseconds limit)
    {
        process_.waitForFinished(int(limit.count()));
        return !running();
    }
    int exitCode() const { return process_.exitCode(); }

private:
    QProcess process_;
    QStringList lines_;
};

// One desktop for all the cases, started by the first: an X server started
// again at once on the number just given up can leave the window manager
// unanswered.
test::X11Desktop &sharedDesktop(std::optional<QString> &whyNot)
{
    static test::X11Desktop desktop;
    static const std::optional<QString> reason = desktop.start();
    whyNot = reason;
    return desktop;
}

struct DesktopClose : ::testing::Test {
    std::optional<QString> whyNot;
    test::X11Desktop &desktop = sharedDesktop(whyNot);
    test::TempFolder dir;

    void SetUp() override
    {
#ifdef Q_OS_WIN
        GTEST_SKIP() << "no X server on Windows";
#else
        if (whyNot)
            GTEST_SKIP() << whyNot->toStdString();
#endif
    }

    static bool waitUntil(const std::function<bool()> &done,
                          std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        return test::X11Desktop::waitUntil(done, limit);
    }
};

// A source of 4096 parts of 8 KiB written at 4 MiB/s: about 2 ms a part,
// some 8 s in all, so that the requests come while it runs.
struct DesktopSplitClose : DesktopClose {
    static constexpr qint64 kPart = 8192;
    const QByteArray bytes = test::patternBytes(4096 * kPart, 27);
    const QString source = dir.write("movie.bin", bytes);

    QString part(int k) const { return source + "_part_" + QString::number(k) + ".bin"; }
    std::unique_ptr<Child> startSplit()
    {
        auto child = std::make_unique<Child>(
            desktop, QStringList{"split", source, QString::number(kPart), QString::number(4 << 20)});
        EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(part(50)) || !child->running(); }))
            << "the split did not start";
        EXPECT_TRUE(desktop.hasWindow(kBusyDialog));
        return child;
    }
    // The parts on disk: 1 ... k, each whole, none after them.
    int wholeParts() const
    {
        int k = 0;
        while (QFileInfo::exists(part(k + 1)))
            ++k;
        for (int i = 1; i <= k; ++i)
            EXPECT_EQ(test::readAll(part(i)), bytes.mid((i - 1) * kPart, kPart)) << "part " << i;
        return k;
    }
};

} // namespace

TEST_F(DesktopSplitClose, OnTheMainWindowStopsTheSplitAfterThePartAndEndsTheProgram)
{
    std::unique_ptr<Child> child = startSplit();
    ASSERT_TRUE(desktop.close(kMainWindow));

    EXPECT_TRUE(child->endsWithin(std::chrono::seconds(5))) << "the program still runs";
    EXPECT_EQ(child->exitCode(), 0);
    const int parts = wholeParts();
    EXPECT_GE(parts, 50);
    EXPECT_LT(parts, 4096) << "the split ran to its end";
    EXPECT_TRUE(child->said(QStringLiteral("listed: %1").arg(parts)));
    EXPECT_TRUE(child->said(
        QStringLiteral("status: Closing: the split stops after the current part, then Corvane closes.")))
        << child->lines().join('\n').toStdString();
    EXPECT_EQ(child->messages().join('\n').toStdString(), "");
}

TEST_F(DesktopSplitClose, OnTheBusyDialogIsItsCancelAndTheProgramGoesOn)
{
    std::unique_ptr<Child> child = startSplit();
    ASSERT_TRUE(desktop.close(kBusyDialog));

    EXPECT_TRUE(waitUntil([&] { return child->messages().size() >= 2 || !child->running(); },
                          std::chrono::seconds(5)));
    EXPECT_TRUE(child->running());
    EXPECT_TRUE(desktop.hasWindow(kMainWindow));
    EXPECT_TRUE(waitUntil([&] { return !desktop.hasWindow(kBusyDialog); }, std::chrono::seconds(5)));
    const int parts = wholeParts();
    EXPECT_LT(parts, 4096);
    const QStringList messages = child->messages();
    ASSERT_EQ(messages.size(), 2) << messages.join('\n').toStdString();
    EXPECT_EQ(messages[0].toStdString(), "message: Operation Aborted.");
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("message: Parts 1 to %1 of the ").arg(parts)))
        << messages[1].toStdString();

    // With no run, the close button ends the program at once.
    ASSERT_TRUE(desktop.close(kMainWindow));
    EXPECT_TRUE(child->endsWithin(std::chrono::seconds(5)));
    EXPECT_EQ(wholeParts(), parts);
    EXPECT_TRUE(child->said(QStringLiteral("listed: %1").arg(parts)));
}

// Four parts of 256 KiB merged at 256 KiB/s: some 4 s.
TEST_F(DesktopClose, OnTheMainWindowDuringAMergeIsShownAndTakenAtItsEnd)
{
    constexpr qint64 kPart = 256 << 10;
    const QByteArray bytes = test::patternBytes(4 * kPart, 31);
    QString first;
    for (int k = 1; k <= 4; ++k) {
        const QString name = dir.write(QStringLiteral("data.bin_part_%1.bin").arg(k), bytes.mid((k - 1) * kPart, kPart));
        if (k == 1)
            first = name;
    }
    const QString target = dir.file("data.bin");
    Child child(desktop, {"merge", first, QString::number(kPart)});
    // The merge starts as its question is answered, and writes under a
    // temporary name until it is whole: the close comes while it runs.
    ASSERT_TRUE(waitUntil([&] {
        return !child.lines().filter(QStringLiteral("question: All files will be joined")).isEmpty()
               || !child.running();
    })) << "the merge did not start";
    // While it runs, the target's name holds at most an empty file.
    ASSERT_LT(QFileInfo(target).size(), bytes.size()) << "the merge ended before the close";
    ASSERT_TRUE(desktop.close(kMainWindow));

    // The merge cannot stop halfway: it ends whole, then the program ends
    // without its closing message.
    EXPECT_TRUE(child.endsWithin(std::chrono::seconds(20))) << "the program still runs";
    EXPECT_EQ(test::readAll(target), bytes);
    EXPECT_TRUE(child.said(QStringLiteral(
        "status: Closing: the join runs to its end (it cannot be stopped halfway), then Corvane closes.")))
        << child.lines().join('\n').toStdString();
    EXPECT_EQ(child.messages().join('\n').toStdString(), "");
}
