#include "platform/backgroundjob.h"

#include "platform/keptthreads.h"

namespace corvane {

BackgroundJob::BackgroundJob(std::function<void(Progress &progress)> job) : job_(std::move(job))
{
    KeptThreads::shared().run([this] { run(); });
}

void BackgroundJob::run()
{
    try {
        job_(progress_);
    } catch (...) {
        failure_ = std::current_exception();
    }
    std::function<void()> ended;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        finished_.store(true, std::memory_order_release);
        ended = std::move(ended_);
    }
    if (ended)
        ended();
    // The last touch of this object: once the lock is let go, a waiter may
    // destroy it.
    const std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
    released_.notify_all();
}

BackgroundJob::~BackgroundJob()
{
    requestStop();
    wait();
}

void BackgroundJob::whenFinished(std::function<void()> ended)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (!finished_.load(std::memory_order_acquire)) {
        ended_ = std::move(ended);
        return;
    }
    lock.unlock();
    if (ended)
        ended();
}

void BackgroundJob::wait()
{
    std::unique_lock<std::mutex> lock(mutex_);
    released_.wait(lock, [this] { return done_; });
}

bool BackgroundJob::waitFor(std::chrono::microseconds limit)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return released_.wait_for(lock, limit, [this] { return done_; });
}

void BackgroundJob::finish()
{
    wait();
    if (failure_)
        std::rethrow_exception(failure_);
}

} // namespace corvane
