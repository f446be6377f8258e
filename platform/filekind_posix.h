#pragma once
// What kind of file a POSIX file mode names, for the platform's own sources:
// the engines work on regular files only, and refuse anything else with a
// reason that says what it is.
#include "platform/fileclaims.h"
#include "platform/filekinds.h"
#include "platform/filestream.h"

#include <cerrno>
#include <sys/stat.h>

namespace corvane::posix {

// The reason given for a file that is not a regular one; a folder keeps the
// system's own reason.
inline QString notRegularReason(mode_t mode)
{
    if (S_ISDIR(mode))
        return systemReason(EISDIR);
    if (S_ISFIFO(mode))
        return namedPipeReason();
    if (S_ISSOCK(mode))
        return socketReason();
    if (S_ISCHR(mode))
        return characterDeviceReason();
    if (S_ISBLK(mode))
        return blockDeviceReason();
    return notRegularFileReason();
}

inline FileIdentity identityOf(const struct stat &info)
{
    return FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

} // namespace corvane::posix
