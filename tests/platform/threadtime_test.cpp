// A thread's CPU time moves on while the thread works and stays (nearly)
// put while it sleeps.
#include "platform/threadtime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

TEST(ThreadCpuTime, MovesWhileTheThreadWorksNotWhileItSleeps)
{
    const std::optional<std::chrono::nanoseconds> start = corvane::threadCpuTime();
    ASSERT_TRUE(start);
    // Work until the clock has moved (it moves in ticks on some systems),
    // however long a busy machine makes that take.
    volatile uint64_t sink = 0;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    std::chrono::nanoseconds worked{0};
    while (worked < 20ms && std::chrono::steady_clock::now() < deadline) {
        for (int i = 0; i < 100000; ++i)
            sink = sink + uint64_t(i);
        worked = *corvane::threadCpuTime() - *start;
    }
    EXPECT_GE(worked, 20ms);

    const std::chrono::nanoseconds beforeSleep = *corvane::threadCpuTime();
    std::this_thread::sleep_for(200ms);
    EXPECT_LT(*corvane::threadCpuTime() - beforeSleep, 50ms);
}
