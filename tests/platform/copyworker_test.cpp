#include "platform/copyworker.h"

#include "platform/filestream.h"
#include "widgets/pixelprogressbar.h"
#include "platform/unitofwork.h"
#include "support/error_text.h"
#include "support/temp_files.h"

#include <QCoreApplication>
#include <QTimer>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace corvane;
using corvane::test::TempFolder;
using corvane::test::errorOf;
using namespace std::chrono_literals;

namespace {

// Steps of one size.
CopySteps fixedSteps(int64_t size)
{
    CopySteps steps;
    steps.first = steps.smallest = steps.largest = size;
    return steps;
}

struct CopyWorkerTest : ::testing::Test {
    TempFolder dir;
    QByteArray bytes = test::patternBytes(20000, 3);
    QString sourcePath = dir.write("source.bin", bytes);
    QString targetPath = dir.file("target.bin");
};

// A bar that notes where it is drawn within its step.
class DrawnBar : public DetachedProgress {
public:
    DrawnBar() : DetachedProgress(100) {}
    QList<QPair<int64_t, int64_t>> drawn;
    void drawWithinStep(int64_t done, int64_t total) override { drawn.append({done, total}); }
};

} // namespace

TEST_F(CopyWorkerTest, CopiesTheCountFromBothPositionsOnItsOwnThreadInSteps)
{
    const struct {
        int64_t count;
        QList<int64_t> afterSteps;
    } cases[] = {
        {0, {}},
        {999, {}},
        {1000, {}},
        {1001, {1000}},
        {3500, {1000, 2000, 3000}},
        {4000, {1000, 2000, 3000}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        FileStream source = FileStream::openRead(sourcePath);
        FileStream target = FileStream::create(targetPath);
        source.seek(7);
        target.write("ab", 2);
        std::mutex lock;
        QList<int64_t> afterSteps;
        bool onAnotherThread = true;
        CopySteps steps = fixedSteps(1000);
        const std::thread::id caller = std::this_thread::get_id();
        steps.afterStep = [&](int64_t done) {
            const std::lock_guard<std::mutex> guard(lock);
            afterSteps << done;
            onAnotherThread = onAnotherThread && std::this_thread::get_id() != caller;
        };
        CopyWorker copy(target, source, c.count, steps);
        copy.finish();
        EXPECT_TRUE(copy.isFinished());
        EXPECT_EQ(copy.bytesDone(), c.count);
        EXPECT_EQ(copy.failedSide(), std::nullopt);
        EXPECT_EQ(afterSteps, c.afterSteps);
        EXPECT_TRUE(onAnotherThread);
        EXPECT_EQ(source.position(), 7 + c.count);
        EXPECT_EQ(target.position(), 2 + c.count);
        target.close();
        EXPECT_EQ(test::readAll(targetPath), "ab" + bytes.mid(7, c.count));
    }
}

// A target that a slow disk may write out as it is closed is closed by the
// worker; the file stays claimed until the caller closes the stream.
TEST_F(CopyWorkerTest, AWorkerThatClosesTheTargetKeepsItsClaimForTheCaller)
{
    for (int64_t count : {int64_t(0), int64_t(5000)}) {
        SCOPED_TRACE(count);
        FileStream source = FileStream::openRead(sourcePath);
        FileStream target = FileStream::create(targetPath);
        CopyWorker copy(target, source, count, fixedSteps(1000), TargetAfterCopy::Closed);
        copy.finish();
        EXPECT_FALSE(target.isOpen());
        EXPECT_EQ(test::readAll(targetPath), bytes.left(count));
        EXPECT_TRUE(errorOf([&] { FileStream::create(targetPath); }).endsWith(fileInUseReason()));
        target.close();
        EXPECT_EQ(errorOf([&] { FileStream::create(targetPath); }), QString());
    }
}

TEST(CopySteps, FollowTheSpeedOfTheLastStepWithinTheirBounds)
{
    CopySteps steps;
    steps.smallest = 100;
    steps.largest = 10000;
    steps.stepTime = 20ms;
    const struct {
        int64_t last;
        std::chrono::steady_clock::duration took;
        int64_t next;
    } cases[] = {
        {1000, 10ms, 2000},   // twice as fast as wanted: twice the bytes
        {1000, 1ms, 2000},    // far quicker: at most twice the last
        {1000, 0ms, 2000},    // too quick to time
        {1000, 40ms, 500},    // half as fast: half the bytes
        {1000, 10s, 100},     // a disk that crawls: the smallest step
        {8000, 1ms, 10000},   // never over the largest
    };
    for (const auto &c : cases)
        EXPECT_EQ(nextCopyStep(c.last, c.took, steps), c.next)
            << c.last << " bytes in " << std::chrono::duration_cast<std::chrono::microseconds>(c.took).count() << " us";
}

TEST_F(CopyWorkerTest, WhenFinishedRunsOnceAsTheCopyEndsOrAtOnceWhenItHasEnded)
{
    FileStream source = FileStream::openRead(sourcePath);
    FileStream target = FileStream::create(targetPath);
    std::promise<void> mayGoOn;
    std::shared_future<void> go = mayGoOn.get_future().share();
    CopySteps steps = fixedSteps(1000);
    steps.afterStep = [go](int64_t) { go.wait(); };
    std::atomic<int> ended{0};
    CopyWorker copy(target, source, 5000, steps);
    copy.whenFinished([&] { ++ended; });
    EXPECT_FALSE(copy.isFinished());
    EXPECT_EQ(ended, 0);
    mayGoOn.set_value();
    copy.wait();
    EXPECT_EQ(ended, 1);
    copy.whenFinished([&] { ++ended; });
    EXPECT_EQ(ended, 2);
}

// The waiting thread keeps running its events (timers, posted calls) while
// the worker copies; here the worker waits for the event loop, so that a
// wait that ran no events would never end.
TEST_F(CopyWorkerTest, WaitingRunsTheEventLoopAndFollowsTheBytes)
{
    FileStream source = FileStream::openRead(sourcePath);
    FileStream target = FileStream::create(targetPath);
    std::promise<void> timerRan;
    std::future<void> ran = timerRan.get_future();
    CopySteps steps = fixedSteps(5000);
    std::atomic<bool> sawTheEventLoop{false};
    steps.afterStep = [&](int64_t done) {
        if (done == 10000)
            sawTheEventLoop = ran.wait_for(30s) == std::future_status::ready;
    };
    QTimer::singleShot(0, [&] { timerRan.set_value(); });
    QList<int64_t> progress;
    CopyWorker copy(target, source, 20000, steps);
    waitInEventLoop(copy, 1ms, [&](int64_t done) { progress << done; });
    EXPECT_TRUE(copy.isFinished());
    EXPECT_TRUE(sawTheEventLoop);
    copy.finish();
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_LE(progress.value(progress.size() - 1, 0), 20000);
    target.close();
    EXPECT_EQ(test::readAll(targetPath), bytes);
}

TEST_F(CopyWorkerTest, AUnitOfWorkDrawsTheBarWithTheBytesAndEndsAtTheStep)
{
    DrawnBar bar;
    RunProgress run;
    run.bytesDone = 100;
    FileStream source = FileStream::openRead(sourcePath);
    FileStream target = FileStream::create(targetPath);
    struct WaitingHost : RunHost {
        QStringList waits;
        void waitForCopy(CopyWorker &copy, const std::function<void(int64_t)> &shown) override
        {
            waits << QStringLiteral("wait for %1 bytes").arg(copy.count());
            copy.wait();
            shown(copy.bytesDone() / 2); // as a tick of the window would
        }
        CopySteps copySteps() override { return fixedSteps(1000); }
    } host;
    QStringList &waits = host.waits;
    copyUnitOfWork(target, source, 3500, bar, run, host);
    EXPECT_EQ(waits, QStringList{"wait for 3500 bytes"});
    EXPECT_EQ(bar.drawn, (QList<QPair<int64_t, int64_t>>{{1750, 3500}, {3500, 3500}}));
    EXPECT_EQ(run.bytesDone, 3600);
    // An empty unit is done at once, with nothing to wait for.
    bar.drawn.clear();
    copyUnitOfWork(target, source, 0, bar, run, host);
    EXPECT_EQ(waits.size(), 1);
    EXPECT_EQ(bar.drawn, (QList<QPair<int64_t, int64_t>>{{0, 0}}));
    target.close();
    EXPECT_EQ(test::readAll(targetPath), bytes.left(3500));
}

TEST(PixelProgressBar, IsDrawnAlongItsLastStepWhileItsPositionStays)
{
    PixelProgressBar bar;
    bar.setMaximum(250);
    bar.setStep(100);
    bar.setPosition(1);
    const struct {
        const char *what;
        std::function<void()> act;
        int position, drawn;
    } steps[] = {
        {"a unit begins", [&] { stepForUnitOfWork(bar); }, 101, 1},
        {"a quarter done", [&] { bar.drawWithinStep(250, 1000); }, 101, 26},
        {"done", [&] { bar.drawWithinStep(1000, 1000); }, 101, 101},
        {"the next unit", [&] { stepForUnitOfWork(bar); }, 201, 101},
        {"half done", [&] { bar.drawWithinStep(1, 2); }, 201, 151},
        // The step is held at the maximum: the last unit draws up to it.
        {"the last unit", [&] { stepForUnitOfWork(bar); }, 250, 201},
        {"half of it", [&] { bar.drawWithinStep(1, 2); }, 250, 225},
        {"a position set", [&] { bar.setPosition(250); }, 250, 250},
    };
    for (const auto &s : steps) {
        s.act();
        EXPECT_EQ(bar.position(), s.position) << s.what;
        EXPECT_EQ(bar.drawnPosition(), s.drawn) << s.what;
        EXPECT_EQ(bar.value(), s.drawn) << s.what;
    }
}

// More units than pixels: the step is 0 and the bar follows the bytes of
// the whole run, never drawn back as the next unit begins.
TEST(PixelProgressBar, OfStepZeroFollowsTheRunsBytes)
{
    PixelProgressBar bar;
    bar.setMaximum(200);
    bar.setStep(0);
    bar.setPosition(1);
    const int64_t total = int64_t(1492) * 1440000;
    const struct {
        const char *what;
        std::function<void()> act;
        int drawn;
    } steps[] = {
        {"the first unit begins", [&] { stepForUnitOfWork(bar); }, 1},
        {"inside it", [&] { bar.drawWithinStep(700000, 1440000); bar.drawRunBytes(700000, total); }, 1},
        {"a quarter of the run", [&] { bar.drawRunBytes(total / 4, total); }, 50},
        {"the next unit begins", [&] { stepForUnitOfWork(bar); }, 50},
        {"its bytes within it", [&] { bar.drawWithinStep(1, 2); }, 50},
        {"three quarters", [&] { bar.drawRunBytes(total / 4 * 3, total); }, 150},
        {"all of it", [&] { bar.drawRunBytes(total, total); }, 200},
        {"a new run", [&] { bar.setPosition(1); }, 1},
        {"an empty run", [&] { bar.drawRunBytes(0, 0); }, 1},
    };
    for (const auto &s : steps) {
        s.act();
        EXPECT_EQ(bar.position(), 1) << s.what;
        EXPECT_EQ(bar.drawnPosition(), s.drawn) << s.what;
    }
    // A bar that steps is drawn by its steps alone.
    bar.setStep(100);
    stepForUnitOfWork(bar);
    bar.drawRunBytes(total / 2, total);
    EXPECT_EQ(bar.drawnPosition(), 1);
}

// With a hash feed the bytes are copied through its buffers (more than a few
// of them, so that they are reused) and every lane hashes all of them; a lane
// finished between copies starts again from nothing.
TEST_F(CopyWorkerTest, AHashFeedHashesTheBytesItCopiesInEveryLane)
{
    const QByteArray large = test::patternBytes(9 * HashFeed::kBufferSize + 12345, 4);
    const QString largePath = dir.write("large.bin", large);
    HashFeed hashes(2);
    {
        FileStream source = FileStream::openRead(largePath);
        FileStream target = FileStream::create(targetPath);
        source.seek(5);
        CopyWorker copy(target, source, large.size() - 5, fixedSteps(3 * HashFeed::kBufferSize + 7),
                        TargetAfterCopy::StaysOpen, &hashes);
        copy.finish();
        target.close();
    }
    EXPECT_EQ(test::readAll(targetPath), large.mid(5));
    EXPECT_EQ(hashes.finish(0), sha256Of(large.mid(5)));
    {
        FileStream source = FileStream::openRead(sourcePath);
        FileStream target = FileStream::create(targetPath);
        CopyWorker(target, source, 100, {}, TargetAfterCopy::StaysOpen, &hashes).finish();
    }
    EXPECT_EQ(hashes.finish(0), sha256Of(bytes.first(100)));
    EXPECT_EQ(hashes.finish(1), sha256Of(large.mid(5) + bytes.first(100)));
    EXPECT_EQ(hashes.finish(1), sha256Of(QByteArray()));
}

// Bytes fed to one lane between copies come in that lane's digest where
// they were fed, after the bytes copied before, and in no other lane.
TEST_F(CopyWorkerTest, BytesFedToOneLaneStandBetweenTheCopiesInThatLaneOnly)
{
    const QByteArray large = test::patternBytes(4 * HashFeed::kBufferSize + 99, 6);
    const QString largePath = dir.write("large.bin", large);
    HashFeed hashes(2);
    {
        FileStream source = FileStream::openRead(largePath);
        FileStream target = FileStream::create(targetPath);
        CopyWorker(target, source, large.size() - 10, {}, TargetAfterCopy::StaysOpen, &hashes).finish();
        hashes.feedLane(0, "header\n", 7);
        CopyWorker(target, source, 10, {}, TargetAfterCopy::StaysOpen, &hashes).finish();
    }
    EXPECT_EQ(hashes.finish(0), sha256Of(large.first(large.size() - 10) + "header\n" + large.last(10)));
    EXPECT_EQ(hashes.finish(1), sha256Of(large));
}

// A lane whose thread the system will not start fails the feed with the
// starter's error, after the lane started before it has stopped: a thread
// destroyed while it runs would abort the program.
TEST(HashFeedStart, ALaneThatCannotStartIsAnErrorOnceTheStartedOnesHaveStopped)
{
    const QString refusal = threadStartFailedMessage(QStringLiteral("Resource temporarily unavailable"));
    int starts = 0;
    const ThreadStarter refuseTheSecond = [&](std::function<void()> body) {
        if (++starts == 2)
            throw Error(refusal);
        return startThread(std::move(body));
    };
    EXPECT_EQ(errorOf([&] { HashFeed hashes(2, refuseTheSecond); }), refusal);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(refusal, "Cannot start a worker thread. Resource temporarily unavailable");
}

// A source shorter than the count fails as a read, as the plain copy does.
TEST_F(CopyWorkerTest, AHashedCopyOfASourceThatEndsEarlyIsAReadError)
{
    HashFeed hashes(1);
    FileStream source = FileStream::openRead(sourcePath);
    FileStream target = FileStream::create(targetPath);
    CopyWorker copy(target, source, bytes.size() + 1, {}, TargetAfterCopy::StaysOpen, &hashes);
    EXPECT_EQ(errorOf([&] { copy.finish(); }), streamReadErrorMessage());
    EXPECT_EQ(copy.failedSide(), StreamSide::Read);
}
