#pragma once
// The Win32 calls through which the streams open, read, write and close a
// file's bytes. The build for fault-injection tests only (CORVANE_STREAM_FAULT_HOOKS)
// routes them through hooks that a test can make fail (tests/faults); the
// program calls the system.
#include <windows.h>

#if defined(CORVANE_STREAM_FAULT_HOOKS)
#include "stream_syscalls_windows.h"
namespace corvane::windows::sys {
using corvane::faults::sys::CreateFileW;
using corvane::faults::sys::ReadFile;
using corvane::faults::sys::WriteFile;
using corvane::faults::sys::CloseHandle;
} // namespace corvane::windows::sys
#else
namespace corvane::windows::sys {
using ::CreateFileW;
using ::ReadFile;
using ::WriteFile;
using ::CloseHandle;
} // namespace corvane::windows::sys
#endif
