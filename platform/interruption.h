#pragma once
// Requests to stop a command from the console: Ctrl+C and the system's
// request to end (SIGINT and SIGTERM on POSIX; Ctrl+C and Ctrl+Break on
// Windows). Once taken, they no longer end the program at once: they are
// counted, and the command reads the count at the moments it can stop
// without leaving a file half-written.
namespace corvane {

// From now on the requests are counted instead of ending the program.
void takeInterruptions();

// The requests counted so far; any thread.
int interruptionCount();

} // namespace corvane
