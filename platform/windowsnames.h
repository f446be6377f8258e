#pragma once
// Windows path names as text, and the system's records about links and file
// ids as bytes: what the Windows file layer decides without asking the
// system. Pure logic, built on every system so that it is tested everywhere.
//
// A named pipe or device is told by its name and never opened: opening one
// acts on it (the pipe's server sees a client connect). Names are compared
// without regard to case; either slash separates.
#include "platform/fileclaims.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace corvane::windows {

// Why a full path (as the system's GetFullPathName makes it) names no file
// on a disk: "It is a named pipe" for "\\.\pipe\x", "\\?\pipe\x",
// "\\server\pipe\x", "\\?\UNC\server\pipe\x" and "\\?\GLOBALROOT\Device\NamedPipe\x";
// "It is a character device" for a reserved device name ("\\.\NUL",
// "\\.\COM1"); "It is not a regular file" for a device alone ("\\.\C:",
// "\\.\PhysicalDrive0"), a mailslot or another object of the system's
// namespace. Empty for a path to a file or folder, also inside a device
// ("\\?\C:\x", "\\?\Volume{...}\x", "\\?\GLOBALROOT\Device\HarddiskVolume2\x").
QString deviceReasonOfName(const QString &fullPath);

// The length of the path's root, separator included: "C:\", "\\server\share\",
// "\\?\C:\", "\\?\UNC\server\share\", "\\?\Volume{...}\",
// "\\?\GLOBALROOT\Device\HarddiskVolume2\". 0 when the path has none that
// names a folder (a relative path, a device alone).
int rootLength(const QString &fullPath);

// The path a link's target names, in the "\\?\" form that the system takes
// literally: an absolute target is the system's own path ("\??\C:\x",
// "\Device\NamedPipe\x"); a relative one is read from the folder that holds
// the link. "." and ".." are resolved as the system does, by the text, never
// above the root.
QString linkTargetPath(const QString &linkPath, const QString &target, bool relative);

// A symbolic link's or junction's target, read from the system's reparse
// record (REPARSE_DATA_BUFFER); nothing for other kinds of record.
struct LinkTarget {
    QString target;
    bool relative = false;
};
std::optional<LinkTarget> linkTargetOf(const QByteArray &reparseData);

// The kind of reparse record: its first four bytes.
uint32_t reparseTagOf(const QByteArray &reparseData);
inline constexpr uint32_t kSymbolicLinkTag = 0xA000000C; // IO_REPARSE_TAG_SYMLINK
inline constexpr uint32_t kJunctionTag = 0xA0000003;     // IO_REPARSE_TAG_MOUNT_POINT
inline constexpr uint32_t kSocketTag = 0x80000023;       // IO_REPARSE_TAG_AF_UNIX
// A link or junction names another path; other records (cloud files,
// deduplicated files) stand for the file itself.
inline bool namesAnotherPath(uint32_t tag) { return (tag & 0x20000000u) != 0; }

// A file's identity: the volume's serial number with the file's 128-bit id
// where the system gives one (ReFS numbers files with 128 bits, and their
// low 64 bits alone may repeat), else with the 64-bit file index. An id of
// all zeros or all ones is none.
std::optional<FileIdentity> identityFromFileId(uint64_t volumeSerial, const unsigned char (&fileId)[16]);
FileIdentity identityFromFileIndex(uint32_t volumeSerial, uint32_t indexHigh, uint32_t indexLow);

} // namespace corvane::windows
