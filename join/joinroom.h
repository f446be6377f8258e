#pragma once
// The checks a join makes of its target folder's volume before it asks
// anything (split/targetroom.h): a joined file larger than the file system
// takes (FAT: 4 GiB less one byte) and a name longer than it takes are
// refused; too little free space is a warning with No as its default.
#include "platform/dialogservice.h"

#include <QString>
#include <QStringList>

namespace corvane {

// False when the user answered No to the free-space warning. Raises the
// refusals. Sources that are no regular file count as empty here (the run
// refuses them by name before anything is deleted).
bool checkJoinRoom(const QStringList &sources, const QString &target, DialogService &dialogs);

} // namespace corvane
