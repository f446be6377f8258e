#pragma once
// What a split or join asks of the console while it runs: the waits for each
// copy with the progress line drawn meanwhile, and the stop on Ctrl+C. A copy
// stops between two of its steps once `stopsCopyAt` requests to stop have
// come (platform/interruption.h), by raising Interrupted on the worker; the
// engine then closes its files and lets it through.
#include "cli/consoleprogress.h"
#include "platform/copyworker.h"
#include "platform/interruption.h"

#include <chrono>
#include <exception>

namespace corvane::cli {

// A run stopped midway on the user's request.
struct Interrupted : std::exception {
    const char *what() const noexcept override { return "Operation Aborted."; }
};

template <class Host>
class ConsoleRunHost : public Host {
public:
    ConsoleRunHost(ConsoleOutput &output, int stopsCopyAt) : progress_(output), stopsCopyAt_(stopsCopyAt) {}

    void waitForCopy(CopyWorker &copy, const std::function<void(int64_t)> &progress) override
    {
        waitInEventLoop(copy, std::chrono::milliseconds(100), [&](int64_t done) {
            progress(done);
            progress_.update();
            onTick();
        });
    }
    CopySteps copySteps() override
    {
        CopySteps steps;
        steps.afterStep = [limit = stopsCopyAt_](int64_t) {
            if (interruptionCount() >= limit)
                throw Interrupted();
        };
        return steps;
    }
    void followProgress(const RunProgress &progress) override { progress_.follow(progress); }

    ConsoleProgress &progress() { return progress_; }

protected:
    // Runs a few times a second while a copy goes on.
    virtual void onTick() {}

private:
    ConsoleProgress progress_;
    int stopsCopyAt_;
};

} // namespace corvane::cli
