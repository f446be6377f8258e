#pragma once
// Small helpers shared by the Windows file code: the path as the system takes
// it, and the identity of a file whatever the path that names it.
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace corvane::windows {

// The path in UTF-16 with backslashes, for the W functions of the system.
std::wstring systemPath(const QString &path);

// A file is the same file when its volume and its index on that volume are.
struct FileIdentity {
    uint32_t volumeSerial = 0;
    uint64_t fileIndex = 0;
    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

// The identity of the file or folder at the path; none when it cannot be read.
std::optional<FileIdentity> identityOf(const QString &path);

} // namespace corvane::windows
