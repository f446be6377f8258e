#pragma once
// The priority of the calling thread: background work that may take a whole
// core (reading where a split's parts end) yields it to the window's thread,
// so that the window answers at once also on a busy machine.
namespace corvane {

// Lowers the calling thread's priority below the program's other threads;
// where the system cannot, nothing changes.
void lowerThisThreadsPriority();

} // namespace corvane
