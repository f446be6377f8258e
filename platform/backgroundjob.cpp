/*
 * Runs a job on its own thread and holds what it throws until finish() raises it on the caller's
 * thread. Flag and callback change under one mutex, so a callback handed over just as the job ends
 * is not lost.
 */
#include "platform/backgroundjob.h"

#include "platform/threadstart.h"

namespace corvane {

BackgroundJob::BackgroundJob(std::function<void(Progress &progress)> job) : job_(std::move(job))
{
    thread_ = startThread([this] {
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
    });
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
    // Unlocked first, so that the callback does not run with the mutex held.
    lock.unlock();
    if (ended)
        ended();
}

void BackgroundJob::wait()
{
    // A joined thread is no longer joinable, so the destructor may wait again after finish().
    if (thread_.joinable())
        thread_.join();
}

void BackgroundJob::finish()
{
    wait();
    if (failure_)
        std::rethrow_exception(failure_);
}

} // namespace corvane
