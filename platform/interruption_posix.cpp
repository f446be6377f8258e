#include "platform/interruption.h"

#include <atomic>
#include <csignal>

namespace corvane {

namespace {

std::atomic<int> requests{0};
static_assert(std::atomic<int>::is_always_lock_free, "counted from a signal handler");

extern "C" void countRequest(int) { requests.fetch_add(1, std::memory_order_relaxed); }

} // namespace

void takeInterruptions()
{
    struct sigaction action {};
    action.sa_handler = countRequest;
    sigemptyset(&action.sa_mask);
    // A read or write that the signal meets goes on.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int interruptionCount() { return requests.load(std::memory_order_relaxed); }

} // namespace corvane
