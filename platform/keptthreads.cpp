/*
 * Queues jobs for detached threads that loop in serve(), with idle_ lowered as a job is queued, so
 * that two quick jobs never count on the same waiting thread.
 */
#include "platform/keptthreads.h"

namespace corvane {

void KeptThreads::run(std::function<void()> job)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (idle_ == 0) {
        lock.unlock();
        start_([this] { serve(); }).detach();
        lock.lock();
        // Reached only if the start succeeded; a throw leaves idle_ and the queue untouched.
        ++idle_;
    }
    --idle_;
    jobs_.push_back(std::move(job));
    jobWaits_.notify_one();
}

void KeptThreads::serve()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        jobWaits_.wait(lock, [this] { return !jobs_.empty(); });
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        // Frees what the job captured before the thread counts as idle.
        job = nullptr;
        lock.lock();
        ++idle_;
    }
}

KeptThreads &KeptThreads::shared()
{
    // Never destroyed: its threads wait in it until the program ends.
    static KeptThreads *const threads = new KeptThreads;
    return *threads;
}

} // namespace corvane
