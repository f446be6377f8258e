#pragma once
// Whether a file can be created at a path, asked before a run deletes or
// writes anything, and answered without leaving anything behind.
#include <QString>

namespace corvane {

// Raises the "Cannot create file" error, with the system's reason, when
// nothing could be written at the path: its folder is missing, is no folder,
// or does not let this user add a file, and no writable file stands at the
// path already (one that can be emptied in place where it stands).
void refuseIfCannotCreate(const QString &path);

} // namespace corvane
