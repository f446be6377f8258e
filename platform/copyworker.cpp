/*
 * Copies a number of bytes between two streams on a background job, in steps sized by the speed
 * just measured, and lets a caller wait while its event loop runs on. A step goes through the
 * target's copyFrom or, with a hash feed, through that feed's buffers. The count done is published
 * after each step, and a failure is kept for finish() to raise.
 */
#include "platform/copyworker.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimer>
#include <algorithm>

namespace corvane {

namespace {

using Clock = std::chrono::steady_clock;

// The streams raise one of two texts for a failed read or write.
std::optional<StreamSide> sideOf(const Error &error)
{
    if (error.message() == streamReadErrorMessage())
        return StreamSide::Read;
    if (error.message() == streamWriteErrorMessage())
        return StreamSide::Write;
    return std::nullopt;
}

} // namespace

int64_t nextCopyStep(int64_t last, Clock::duration took, const CopySteps &steps)
{
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(took).count();
    const auto wanted = std::chrono::duration_cast<std::chrono::nanoseconds>(steps.stepTime).count();
    // A step at most doubles; above 2^61 it stays as it is, which keeps the doubling from
    // overflowing.
    int64_t next = last > (int64_t(1) << 61) ? last : 2 * last;
    // The size that would have taken stepTime at this speed. With 50 ms wanted, 8 MiB in 200 ms
    // gives 2 MiB; in 10 ms it gives 40 MiB, held to 16 by the doubling.
    if (nanoseconds > 0)
        next = std::min<int64_t>(next, static_cast<int64_t>(double(last) * double(wanted) / double(nanoseconds)));
    // At least 1, as steps of 0 bytes would never end the copy; the upper bound is raised to match
    // because clamp needs its bounds in order.
    const int64_t smallest = std::max<int64_t>(steps.smallest, 1);
    return std::clamp(next, smallest, std::max(smallest, steps.largest));
}

CopyWorker::CopyWorker(FileStream &target, FileStream &source, int64_t count, CopySteps steps,
                       TargetAfterCopy after, HashFeed *hashes)
    : target_(target), source_(source), count_(std::max<int64_t>(count, 0)), steps_(std::move(steps)), after_(after),
      hashes_(hashes)
{
    // With nothing to copy or close no thread is started, and the methods below take a missing job
    // as one that has ended.
    if (count_ == 0 && after_ == TargetAfterCopy::StaysOpen)
        return;
    job_.emplace([this](BackgroundJob::Progress &) { run(); });
}

// The job works on this object's members, so it has to end before they go.
CopyWorker::~CopyWorker() { wait(); }

void CopyWorker::copySteps()
{
    const int64_t start = target_.position();
    int64_t step = std::clamp(steps_.first, std::max<int64_t>(steps_.smallest, 1),
                              std::max<int64_t>({steps_.smallest, steps_.largest, 1}));
    int64_t done = 0;
    try {
        while (done < count_) {
            const int64_t now = std::min(step, count_ - done);
            const Clock::time_point began = Clock::now();
            if (hashes_)
                copyHashed(now);
            else
                target_.copyFrom(source_, now);
            done += now;
            done_.store(done, std::memory_order_release);
            // Timed by the bytes really copied, which in the last step may be fewer than the step
            // size.
            step = nextCopyStep(now, Clock::now() - began, steps_);
            if (done < count_ && steps_.afterStep)
                steps_.afterStep(done);
        }
    } catch (...) {
        // What reached the target before the failure.
        done_.store(std::clamp<int64_t>(target_.position() - start, done, count_), std::memory_order_release);
        throw;
    }
}

void CopyWorker::copyHashed(int64_t count)
{
    while (count > 0) {
        char *buffer = hashes_->freeBuffer();
        const int64_t got = source_.read(buffer, std::min(count, HashFeed::kBufferSize));
        // The source ended before the promised count; raised with the read text, so that sideOf
        // puts it on the read side.
        if (got == 0)
            throw Error(streamReadErrorMessage());
        // The lanes hash the buffer while it is written out.
        hashes_->post(buffer, got);
        target_.write(buffer, got);
        count -= got;
    }
}

void CopyWorker::run()
{
    try {
        copySteps();
        // Closed inside the try, so that an Error from closing is sorted and kept like one from
        // the copy.
        if (after_ == TargetAfterCopy::Closed)
            target_.closeHandle();
    } catch (const Error &error) {
        side_ = sideOf(error);
        throw;
    }
}

void CopyWorker::whenFinished(std::function<void()> ended)
{
    if (job_)
        job_->whenFinished(std::move(ended));
    else if (ended)
        ended();
}

void CopyWorker::wait()
{
    if (job_)
        job_->wait();
}

bool CopyWorker::waitFor(std::chrono::microseconds limit) { return !job_ || job_->waitFor(limit); }

void CopyWorker::finish()
{
    if (job_)
        job_->finish();
}

void waitInEventLoop(ThreadWork &copy, std::chrono::milliseconds interval,
                     const std::function<void(int64_t done)> &progress)
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher && !copy.isFinished()) {
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticks, &QTimer::timeout, [&copy, &progress] { progress(copy.bytesDone()); });
        ticks.start(interval);
        // The end wakes the loop at once, however long its wait would be.
        copy.whenFinished([dispatcher] { dispatcher->wakeUp(); });
        // Any event ends the wait, a tick included, so the flag is looked at again each time.
        // BackgroundJob sets it before it calls back, so the wake-up finds it set.
        while (!copy.isFinished())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // Also makes sure the worker has left the wake-up above.
    copy.wait();
}

} // namespace corvane
