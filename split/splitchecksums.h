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

// Before a split writes its parts, a checksum file it would leave wrong is
// deleted: one that lists a part of this set (so an earlier split of this
// file made it). One that lists only the whole file, or that cannot be read
// as a checksum file, is someone else's and stays.
void removeStaleChecksumFile(const QString &checksumPath, const QString &setFileName, const QString &extension);

} // namespace corvane
