#pragma once
// What the hooked calls of each system ask of the planned faults
// (stream_faults.cpp). The hooks of each system (stream_syscalls_posix.cpp,
// stream_syscalls_windows.cpp) make the system's own call with what the plan
// allows and turn a planned error number into the system's own error.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace corvane::faults::planned {

// Reads, writes and the in-kernel copy, which both reads and writes.
enum class Call { Read, Write, KernelCopy };

// Counts the call and gives how many of the `wanted` bytes it may move; or
// nothing, with `error` set to the error number it fails with.
std::optional<size_t> allow(Call call, size_t wanted, int &error);
// Runs the action planned before every read (beforeEachRead), if any.
void beforeRead();
// Notes what a call moved, then blocks as a slow disk would.
void spend(Call call, int64_t done);
// Counts an open of the path (as pathKey gives it) and runs the action
// planned before it; the error number planned for the path, or 0.
int open(const QByteArray &key);

// Notes that a file (its descriptor or handle) was written to: its close
// fails while a close failure is planned.
void wrote(uintptr_t file);
// The error number the close of the file fails with, or 0; the file is
// forgotten either way (its number may name another file next).
int close(uintptr_t file);

// The path as the hooks of this system compare it (stream_syscalls_*.cpp).
QByteArray pathKey(const QString &path);

} // namespace corvane::faults::planned
