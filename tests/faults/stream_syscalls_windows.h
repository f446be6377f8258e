#pragma once
// The Win32 calls of the file-stream layer as the fault-injection build of it
// makes them (platform/windowsfiles.cpp and filestream_windows.cpp built with
// CORVANE_STREAM_FAULT_HOOKS). Each does what the system's call does unless a
// test has planned a fault for it (stream_faults.h); a planned error number
// becomes the matching Win32 error, read with GetLastError.
#include <windows.h>

namespace corvane::faults::sys {

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD sharing, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                   DWORD flags, HANDLE templateFile);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD done, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD done, LPOVERLAPPED overlapped);
BOOL CloseHandle(HANDLE file);

} // namespace corvane::faults::sys
