#pragma once
// One job on a thread of its own, touching no widget, dialog or registry of
// the window's thread: it counts its bytes done in the counter it is given
// and may be asked to stop early.
#include "platform/threadwork.h"

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace corvane {

// Raised by a job that stops because it was asked to.
struct JobStopped {};

class BackgroundJob : public ThreadWork {
public:
    // What the job is given: its counter of bytes done, and the request to
    // stop, which it reads now and then.
    struct Progress {
        std::atomic<int64_t> done{0};
        std::atomic<bool> stopRequested{false};
    };
    // Starts the job at once. Raises the error of platform/threadstart.h
    // when no thread can be started.
    explicit BackgroundJob(std::function<void(Progress &progress)> job);
    // Waits for the job's end: a job is never left running.
    ~BackgroundJob() override;
    BackgroundJob(const BackgroundJob &) = delete;
    BackgroundJob &operator=(const BackgroundJob &) = delete;

    int64_t bytesDone() const override { return progress_.done.load(std::memory_order_relaxed); }
    bool isFinished() const override { return finished_.load(std::memory_order_acquire); }
    void whenFinished(std::function<void()> ended) override;
    void wait() override;
    // Asks the job to stop; it ends at its next look at the request.
    void requestStop() { progress_.stopRequested.store(true, std::memory_order_relaxed); }
    // Waits, then raises the job's error, if any, on the calling thread.
    void finish();

private:
    std::function<void(Progress &)> job_;
    Progress progress_;
    std::atomic<bool> finished_{false};
    std::mutex mutex_;
    std::function<void()> ended_;
    std::exception_ptr failure_;
    std::thread thread_; // last: started once everything above is set
};

} // namespace corvane
