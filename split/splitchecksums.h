#pragma once
// What a split does about the checksum file beside its parts
// (split/checksumfile.h): the one it writes, and one left from before.
#include "platform/paths.h"
#include "split/partnaming.h"

#include <QString>

namespace corvane {

// The checksum file of a split: `<chosen file name>.sha256` in the parts'
// folder.
QString splitChecksumFilePath(const PartNaming &naming, const path::Rules &rules = path::nativeRules());

// True when `name` (a file name without folder) is the name of a part of the
// set of `setFileName`: "<setFileName>_part_<number><extension>".
bool namesPartOfSet(const QString &name, const QString &setFileName, const QString &extension);

// True when the regular file at the path reads as a checksum file that lists
// a part of the set of `setFileName` (so a split of this file made it). One
// that lists only the whole file, or that cannot be read as a checksum file,
// is someone else's.
bool isChecksumFileOfSet(const QString &checksumPath, const QString &setFileName, const QString &extension);

// True when a split that writes its checksum file at the path must ask
// first: something stands there (a link included) that is not this set's
// checksum file.
bool checksumFileNameIsTaken(const QString &checksumPath, const QString &setFileName, const QString &extension);
// That question (caption "Warning", default No).
QString replaceChecksumFileQuestion(const QString &checksumPath, const QString &setFileName);

// Once a split without checksums has written its set whole, a checksum file
// of an earlier split of this file there would be wrong for it: it is
// deleted. Someone else's stays.
void removeStaleChecksumFile(const QString &checksumPath, const QString &setFileName, const QString &extension);

} // namespace corvane
