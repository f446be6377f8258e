#pragma once
// What the Windows file code shares: the path as the system takes it, what
// stands at a path and the identity of a file whatever the path that names
// it. The engines work on regular files only and refuse anything else with
// a reason that says what it is. What a path names is found before anything
// is opened, links followed by reading them (platform/windowsnames.h): a
// pipe or device is never opened, since opening some of them acts on them
// (a pipe's server sees a client connect).
#include "platform/fileclaims.h"
#include "platform/filehandle.h"

#include <QString>

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace corvane::windows {

// The path in UTF-16 with backslashes, for the W functions of the system.
std::wstring systemPath(const QString &path);

// The reason given for a folder: the system's own, as opening one reports it.
QString folderReason();

// Whether a link at the end of the path is followed to what it names (links
// inside the path always are).
enum class Links { Followed, Themselves };

// What stands at a path, found by names, attributes and the links' own
// records, without opening anything else.
struct PathFacts {
    // The path that names it: the full path, with every link followed
    // replaced by what it names.
    QString finalPath;
    // Why it is no regular file (a pipe, a device, a socket, a folder);
    // empty when it is one, when nothing stands there, and for a link taken
    // as itself (a file that may be replaced).
    QString reason;
    bool exists = false;
    bool folder = false;
    // A pipe or device, told by its name: no entry of any folder.
    bool device = false;
    // What stands there is a reparse point: a link taken as itself, or a
    // record that stands for the file's data (a cloud or deduplicated file).
    bool reparsePoint = false;
    // Opened as itself, no link followed at the open; all but such a record,
    // which the file system's filter must see to give the data.
    bool openAsItself = true;
};
PathFacts inspect(const QString &path, Links links);

// Opens what an inspection found, with CreateFileW's access, sharing,
// disposition and flags. A link that appears at the final path after the
// inspection is not followed: the open fails instead. INVALID_HANDLE_VALUE
// with the system's last error on failure.
HANDLE openInspected(const PathFacts &facts, DWORD access, DWORD sharing, DWORD disposition, DWORD flags);

// What the system says of an opened file.
struct FileFacts {
    DWORD attributes = 0;
    int64_t size = 0;
    int64_t lastWritten = 0; // the system's file time of the last write
    int64_t changed = 0;     // and of the last change of anything (0 where the file system keeps none)
    FileIdentity identity;
};
std::optional<FileFacts> factsOf(HANDLE handle);

// Why an opened handle may not be used, checked on what was opened (the path
// may name something else by now); empty when it may. For writing, the file
// must be held by nobody; for reading, by no writer. `facts` is filled.
QString refusalOfOpened(HANDLE handle, Hold hold, FileFacts &facts);

// Why an open failed with the error: the file is held by a running split or
// join (the system reports that as a sharing violation), else the system's
// reason for the error.
QString openFailureReason(const QString &path, DWORD error, Hold hold);

// Opens an existing regular file for reading with the given sharing and
// flags; the caller owns the handle. Raises the "Cannot open file" error for
// what is no regular file (told before opening, then on the opened handle)
// and for a file held for writing. `facts` is filled.
HANDLE openExistingForReading(const QString &path, DWORD sharing, DWORD flags, FileFacts &facts);

// What the file system says of the regular file or folder at the path,
// without access to its bytes (so a file that another handle holds
// exclusively is still described); nothing for a missing path, a device, a
// pipe or a socket.
std::optional<FileFacts> describe(const PathFacts &found);
inline std::optional<FileFacts> describe(const QString &path, Links links) { return describe(inspect(path, links)); }

// Closes a handle on every way out.
struct OwnedHandle {
    HANDLE handle;
    explicit OwnedHandle(HANDLE h) : handle(h) {}
    OwnedHandle(const OwnedHandle &) = delete;
    OwnedHandle &operator=(const OwnedHandle &) = delete;
    ~OwnedHandle()
    {
        if (valid())
            ::CloseHandle(handle);
    }
    bool valid() const { return FileHandle(handle).valid(); }
    HANDLE release() { return std::exchange(handle, INVALID_HANDLE_VALUE); }
};

} // namespace corvane::windows
