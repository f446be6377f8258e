#pragma once
// Threads kept for the next job once theirs has ended: a split of thousands
// of small parts runs a job for each, and starting a thread costs more than
// copying a small part. A job is given a waiting thread, or a new one when
// none waits; jobs never wait for one another.
#include "platform/threadstart.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace corvane {

class KeptThreads {
public:
    explicit KeptThreads(ThreadStarter start = startThread) : start_(std::move(start)) {}
    // Threads are kept for the program's life; this object must outlive them.
    KeptThreads(const KeptThreads &) = delete;
    KeptThreads &operator=(const KeptThreads &) = delete;

    // Runs `job` on a kept thread. Raises the starter's error (and runs
    // nothing) when no thread waits and none can be started.
    void run(std::function<void()> job);

    // The program's kept threads.
    static KeptThreads &shared();

private:
    void serve();

    ThreadStarter start_;
    std::mutex mutex_;
    std::condition_variable jobWaits_;
    std::deque<std::function<void()>> jobs_;
    // Threads waiting for a job, less the jobs queued for them.
    int idle_ = 0;
};

} // namespace corvane
