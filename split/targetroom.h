#pragma once
// Whether what a run is about to write fits where it goes, asked of the
// target folder's volume (platform/volume.h) before anything is deleted or
// created. A file larger than the file system takes (FAT: 4 GiB less one
// byte) and a name longer than it takes cannot be written at all; less free
// space than the bytes to write is only likely to fail (a file system that
// compresses files or shares their blocks may still take them), so the user
// is asked. Facts the volume does not tell are not checked.
#include "platform/volume.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace corvane {

// What a run is about to write into one folder.
struct PlannedWrite {
    QString folder; // with or without its separator
    QStringList names; // every entry it makes there, without folder
    int64_t largestFile = 0;
    int64_t totalBytes = 0;
};

// A digit count with its thousands grouped: 4,294,967,295.
QString groupedNumber(int64_t number);

// Raises the "Cannot create file" error, with the system's reason, for the
// first name longer than the folder's file system takes.
void refuseNameTooLong(const PlannedWrite &write, const VolumeFacts &facts);

// The largest file the folder's file system takes, when the largest planned
// file is larger; else nothing.
std::optional<int64_t> fileSizeLimitPassed(const PlannedWrite &write, const VolumeFacts &facts);

// The limit as a message names it: "FAT, which takes no file larger than
// 4,294,967,295 bytes (4 GiB less one byte)".
QString fileSizeLimitText(const VolumeFacts &facts);

// The warning asked, with No as its default, when the folder has less free
// space than the bytes to write; nothing when it has enough or does not say.
std::optional<QString> lowSpaceWarning(const PlannedWrite &write, const VolumeFacts &facts);

} // namespace corvane
