#pragma once
// The join scripts of a split (split/joinscripts.h) as files beside its
// parts: `<split file's name>.join.sh` and `<split file's name>.join.cmd`.
// A script that Corvane wrote starts with its mark; a file of such a name
// without it is someone else's and is never replaced or deleted.
#include "split/joinscripts.h"

#include <QString>

namespace corvane {

// Once a split's new set is whole: the scripts of an earlier split of the
// same file in that folder (`folder` with its separator) would join parts
// that are no longer there, and go.
void removeStaleJoinScripts(const QString &folder, const QString &setFileName);

// Writes both scripts into the folder. Returns what the split tells the user
// at its end about a script that was not written (a name its language cannot
// hold, someone else's file at its name), or nothing. Raises the streams'
// errors.
QString writeJoinScripts(const QString &folder, const JoinScriptSet &set);

// What a split that repeats its first line in every part tells instead of
// writing the scripts: a plain join would keep that line in every part.
QString noJoinScriptsForRepeatedLineMessage();

} // namespace corvane
