#pragma once
// Work that runs on a thread of its own (a copy, the reading of a file) while
// the window's thread waits for it in its event loop, so that the windows
// repaint and answer the desktop meanwhile.
#include <chrono>
#include <cstdint>
#include <functional>

namespace corvane {

class ThreadWork {
public:
    virtual ~ThreadWork() = default;
    // The bytes done so far; any thread.
    virtual int64_t bytesDone() const = 0;
    // True once the work has ended, whole or failed; any thread.
    virtual bool isFinished() const = 0;
    // Runs `ended` once the work has ended: on its thread as it ends, or at
    // once on the calling thread when it has ended already. It must not wait
    // for anything.
    virtual void whenFinished(std::function<void()> ended) = 0;
    // Blocks until the work has ended.
    virtual void wait() = 0;
};

// Waits for the work on the calling thread, running that thread's event loop
// meanwhile: every `interval` `progress` runs there with the bytes done.
// Returns once the work has ended (its error is left to its owner). Without
// an event loop it only waits.
void waitInEventLoop(ThreadWork &work, std::chrono::milliseconds interval,
                     const std::function<void(int64_t done)> &progress);

} // namespace corvane
