/*
 * Copies between streams in slices on the calling thread and gives control back to the caller
 * between them. Each slice is timed, and nextSlice() sizes the following one from that time. For a
 * unit of work, stepForUnitOfWork() comes first, then copyUnitOfWork() moves the drawn bar along
 * that step.
 */
#include "platform/slicedcopy.h"

#include "platform/filestream.h"

#include <algorithm>

namespace corvane {

namespace {

using Clock = std::chrono::steady_clock;

// The next slice from the speed of the last: about the pacing's slice time,
// at most twice the last slice, within the pacing's bounds.
int64_t nextSlice(int64_t last, Clock::duration took, const CopyPacing &pacing)
{
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(took).count();
    const auto wanted = std::chrono::duration_cast<std::chrono::nanoseconds>(pacing.sliceTime).count();
    int64_t next = 2 * last;
    // With 20 ms wanted, 1 MiB in 40 ms gives 512 KiB next; in 5 ms it would give 4 MiB, held to 2
    // MiB by the doubling limit.
    if (nanoseconds > 0)
        next = std::min<int64_t>(next, static_cast<int64_t>(double(last) * double(wanted) / double(nanoseconds)));
    return std::clamp(next, pacing.smallestSlice, std::max(pacing.smallestSlice, pacing.largestSlice));
}

} // namespace

void copyInSlices(FileStream &target, FileStream &source, int64_t count, const CopyPacing &pacing,
                  const std::function<void(int64_t copied)> &keepAlive)
{
    int64_t copied = 0;
    int64_t slice = std::clamp(pacing.firstSlice, std::max<int64_t>(pacing.smallestSlice, 1),
                               std::max<int64_t>(pacing.largestSlice, 1));
    Clock::time_point lastKeepAlive = Clock::now();
    while (copied < count) {
        const int64_t now = std::min(slice, count - copied);
        const Clock::time_point start = Clock::now();
        target.copyFrom(source, now);
        const Clock::time_point end = Clock::now();
        copied += now;
        slice = nextSlice(now, end - start, pacing);
        if (copied < count && end - lastKeepAlive >= pacing.keepAliveInterval) {
            keepAlive(copied);
            lastKeepAlive = Clock::now();
        }
    }
}

void stepForUnitOfWork(PixelProgress &bar)
{
    bar.stepIt();
    // stepIt() has already moved the position to the step's end; this draws the bar back at its
    // start.
    bar.drawWithinStep(0, 1);
}

void copyUnitOfWork(FileStream &target, FileStream &source, int64_t count, PixelProgress &bar,
                    const CopyPacing &pacing, const std::function<void()> &keepAlive)
{
    copyInSlices(target, source, count, pacing, [&](int64_t copied) {
        bar.drawWithinStep(copied, count);
        keepAlive();
    });
    // The last slice runs no callback, so the full step is drawn here, also when count is 0.
    bar.drawWithinStep(count, count);
}

} // namespace corvane
