#pragma once
// Copies bytes between two open file streams on a thread of its own, so that
// the window's thread stays free to repaint and answer the desktop while a
// long part or source is copied, whatever the disk does. The streams are
// opened and closed by the caller on its own thread (they claim their files
// there); while a copy runs only its worker touches them.
//
// The bytes done can be read from any thread while the copy runs: a second
// thread may follow them (to read back what is written, say) without asking
// anything of the worker.
#include "platform/backgroundjob.h"
#include "platform/filestream.h"
#include "platform/hashfeed.h"
#include "platform/threadwork.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace corvane {

// How the worker goes through a copy: in steps, each one call of the
// stream's copy, sized from the speed of the last one to take about
// `stepTime`, so that the bytes done move on steadily on any disk. Quick
// steps grow (at most twice the last, up to `largest`), so that in-kernel
// copies and reflinks make few calls.
struct CopySteps {
    int64_t first = int64_t(1) << 20;
    int64_t smallest = int64_t(256) << 10;
    int64_t largest = int64_t(1) << 30;
    std::chrono::milliseconds stepTime{25};
    // Runs on the worker after every step but the last, with the bytes done
    // (tests hold the worker there).
    std::function<void(int64_t done)> afterStep;
};

// The size of the step after one of `last` bytes that took `took`.
int64_t nextCopyStep(int64_t last, std::chrono::steady_clock::duration took, const CopySteps &steps);

enum class StreamSide { Read, Write };

// What the worker does with the target once the bytes are copied whole:
// nothing, or close it (its claim stays until the caller's close()), since
// some file systems write a file out as it is closed (vfat on a USB stick,
// mounted to flush), which the window's thread must not wait for.
enum class TargetAfterCopy { StaysOpen, Closed };

class CopyWorker : public ThreadWork {
public:
    // Starts copying `count` bytes from the source's position to the
    // target's; both positions move on by what is copied. With `hashes` the
    // bytes go through the feed's buffers, which its lanes hash meanwhile
    // (no in-kernel copy then: the bytes must be read).
    CopyWorker(FileStream &target, FileStream &source, int64_t count, CopySteps steps = {},
               TargetAfterCopy after = TargetAfterCopy::StaysOpen, HashFeed *hashes = nullptr);
    // Waits for the copy's end: a copy is never left running.
    ~CopyWorker() override;
    CopyWorker(const CopyWorker &) = delete;
    CopyWorker &operator=(const CopyWorker &) = delete;

    int64_t count() const { return count_; }
    // The bytes copied so far; any thread.
    int64_t bytesDone() const override { return done_.load(std::memory_order_acquire); }
    // True once the copy has ended, whole or failed; any thread.
    bool isFinished() const override { return !job_ || job_->isFinished(); }
    // Runs `ended` once the copy has ended: on the worker as it ends, or at
    // once on the calling thread when it has ended already. It must not
    // wait for anything.
    void whenFinished(std::function<void()> ended) override;
    // Blocks until the copy has ended.
    void wait() override;
    // Blocks at most `limit`; true once the copy has ended.
    bool waitFor(std::chrono::microseconds limit);
    // Waits, then raises the copy's error, if any, on the calling thread:
    // "Stream read error" or "Stream write error" as the streams raised it.
    void finish();
    // Once ended: the stream whose read or write failed, if one did.
    std::optional<StreamSide> failedSide() const { return side_; }

private:
    void run();
    void copySteps();
    void copyHashed(int64_t count);

    FileStream &target_;
    FileStream &source_;
    const int64_t count_;
    const CopySteps steps_;
    const TargetAfterCopy after_;
    HashFeed *const hashes_;
    std::atomic<int64_t> done_{0};
    std::optional<StreamSide> side_;
    std::optional<BackgroundJob> job_; // last: started once everything above is set
};

} // namespace corvane
