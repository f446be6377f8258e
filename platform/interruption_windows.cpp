#include "platform/interruption.h"

#include <windows.h>

#include <atomic>

namespace corvane {

namespace {

std::atomic<int> requests{0};

// Runs on a thread of its own that the system starts for the event. The
// console window's close is left to the system, which ends the program
// a few seconds after any handler anyway.
BOOL WINAPI countRequest(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        requests.fetch_add(1, std::memory_order_relaxed);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

void takeInterruptions() { ::SetConsoleCtrlHandler(countRequest, TRUE); }

int interruptionCount() { return requests.load(std::memory_order_relaxed); }

} // namespace corvane
