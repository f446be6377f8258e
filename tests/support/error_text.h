#pragma once
// The text of the error that an action raises, for tests that check it.
#include "platform/error.h"
#include "platform/filestream.h"
#include "platform/system.h"

#include <QString>
#include <functional>

namespace corvane::test {

// The message of the corvane::Error that ends the action; empty when it
// ends normally.
inline QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Error &e) {
        return e.message();
    }
    return QString();
}

// The system's reason when a file is not there (ENOENT on POSIX,
// ERROR_FILE_NOT_FOUND on Windows: both are 2).
inline QString missingFileReason() { return systemReason(2); }
// The system's reason when the folder of a path is not there: POSIX does not
// tell it from a missing file; Windows has ERROR_PATH_NOT_FOUND (3).
inline QString missingFolderReason() { return systemReason(kWindowsBuild ? 3 : 2); }
// The system's reason when a folder is opened as a file: EISDIR on POSIX;
// Windows denies the access (ERROR_ACCESS_DENIED, 5).
inline QString folderReason() { return systemReason(kWindowsBuild ? 5 : EISDIR); }

} // namespace corvane::test
