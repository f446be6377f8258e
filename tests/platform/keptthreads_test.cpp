#include "platform/error.h"
#include "platform/keptthreads.h"
#include "support/error_text.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

using namespace corvane;
using corvane::test::errorOf;

namespace {

// A gate the jobs wait at until it opens.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    int passed = 0;

    void pass()
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return open; });
        ++passed;
        changed.notify_all();
    }
    void openAndWaitFor(int jobs)
    {
        std::unique_lock<std::mutex> lock(mutex);
        open = true;
        changed.notify_all();
        changed.wait(lock, [&] { return passed == jobs; });
    }
};

} // namespace

// Jobs that run at once each get a thread (none waits for another); once
// they have ended, the next ones reuse those threads. When no thread waits
// and the system refuses one more, the job is refused with the starter's
// error and never runs.
TEST(KeptThreads, StartsAThreadOnlyWhenNoneWaitsAndRefusesAJobWhenNoneCanStart)
{
    // The starter's state and the threads outlive the test: the threads
    // wait in their object until the program ends.
    static int starts;
    static bool refuse;
    starts = 0;
    refuse = false;
    const QString refusal = threadStartFailedMessage(QStringLiteral("Resource temporarily unavailable"));
    static auto *const kept = new std::vector<KeptThreads *>;
    KeptThreads *threads = kept->emplace_back(new KeptThreads([refusal](std::function<void()> body) {
        if (refuse)
            throw Error(refusal);
        ++starts;
        return startThread(std::move(body));
    }));

    Gate first;
    for (int k = 0; k < 3; ++k)
        threads->run([&] { first.pass(); });
    first.openAndWaitFor(3);
    EXPECT_EQ(starts, 3);

    // Three more jobs, all running at once, need no new thread: with every
    // start refused, each goes to one of the three once it waits again (a
    // thread goes back to waiting a moment after its job has ended).
    refuse = true;
    auto runOnAKeptThread = [&](Gate &gate) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!errorOf([&] { threads->run([&] { gate.pass(); }); }).isEmpty())
            if (std::chrono::steady_clock::now() > end)
                return false;
        return true;
    };
    Gate second;
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(runOnAKeptThread(second)) << "no kept thread took job " << k;
    second.openAndWaitFor(3);
    EXPECT_EQ(starts, 3);

    // A fourth at once has no thread to go to.
    Gate third;
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(runOnAKeptThread(third));
    bool ran = false;
    EXPECT_EQ(errorOf([&] { threads->run([&] { ran = true; }); }), refusal);
    third.openAndWaitFor(3);
    EXPECT_FALSE(ran);
}
