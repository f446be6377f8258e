#pragma once
// What the Windows file code shares: the path as the system takes it, what
// kind of thing stands at a path, and the identity of a file whatever the
// path that names it. The engines work on regular files only and refuse
// anything else with a reason that says what it is; devices and pipes are
// told by their names and never opened, since opening some of them acts on
// them (a pipe's server sees a client connect).
#include "platform/fileclaims.h"

#include <QString>

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace corvane::windows {

// The path in UTF-16 with backslashes, for the W functions of the system.
std::wstring systemPath(const QString &path);

// The reason for a path that names a device or a pipe rather than a file
// ("NUL", "C:\x\COM1", "\\.\pipe\name"); empty for any other path.
QString deviceReason(const QString &path);

// The reason given for a folder: the system's own, as opening one reports it.
QString folderReason();

// Whether a link at the path is followed to what it names.
enum class Links { Followed, Themselves };

// Why what stands at the path is no regular file, told from its name and
// attributes without opening it; empty when it may be one (or nothing stands
// there). A symbolic link or junction counts as what it names when links are
// followed, as a link that may be replaced otherwise.
QString notRegularReason(const QString &path, Links links);

// A file's identity and size from an open handle.
FileIdentity identityOf(const BY_HANDLE_FILE_INFORMATION &info);
int64_t sizeOf(const BY_HANDLE_FILE_INFORMATION &info);

// Why an opened handle may not be used, checked on what was opened (the path
// may name something else by now); empty when it may. For writing, the file
// must be held by nobody; for reading, by no writer. `info` is filled.
QString refusalOfOpened(HANDLE handle, Hold hold, BY_HANDLE_FILE_INFORMATION &info);

// Why an open failed with the error: the file is held by a running split or
// join (the system reports that as a sharing violation), else the system's
// reason for the error.
QString openFailureReason(const QString &path, DWORD error, Hold hold);

// Opens an existing regular file for reading with the given sharing and
// flags; the caller owns the handle. Raises the "Cannot open file" error for
// what is no regular file (told by name first, then on the opened handle) and
// for a file held for writing. `info` is filled.
HANDLE openExistingForReading(const QString &path, DWORD sharing, DWORD flags, BY_HANDLE_FILE_INFORMATION &info);

// What the file system says of the regular file or folder at the path, links
// followed or not, without access to its bytes (so a file that another
// handle holds exclusively is still described); nothing for a missing path,
// a device or a pipe.
std::optional<BY_HANDLE_FILE_INFORMATION> describe(const QString &path, Links links);

// Closes a handle on every way out.
struct OwnedHandle {
    HANDLE handle;
    explicit OwnedHandle(HANDLE h) : handle(h) {}
    OwnedHandle(const OwnedHandle &) = delete;
    OwnedHandle &operator=(const OwnedHandle &) = delete;
    ~OwnedHandle()
    {
        if (handle && handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle);
    }
    bool valid() const { return handle && handle != INVALID_HANDLE_VALUE; }
    HANDLE release() { return std::exchange(handle, INVALID_HANDLE_VALUE); }
};

} // namespace corvane::windows
