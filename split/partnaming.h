#pragma once
// Names of the part files of a split: in the folder where the parts go, the
// source's file name with its extension, then "_part_" and the part number
// from 1, then the source's extension again ("movie.avi" gives
// "movie.avi_part_1.avi"). The merge page finds a set's parts by this rule.
#include "platform/paths.h"

#include <QString>
#include <cstdint>

namespace corvane {

// What a part name is built from, as the auto-split page holds it.
struct PartNaming {
    QString chosenFileName; // the source's full path as chosen in the open dialog
    QString sourceFolder;   // the folder part of the source path, with its separator
    QString outputFolder;   // the output folder text
};

inline const QString &partSuffix()
{
    static const QString suffix = QStringLiteral("_part_");
    return suffix;
}

// The name of part `partNumber`, with `extension` as the last piece (the
// chosen file's extension, computed once per split).
QString partFileName(const PartNaming &naming, int64_t partNumber, const QString &extension,
                     const path::Rules &rules = path::nativeRules());

// The same with the extension taken from the chosen file name.
QString partFileName(const PartNaming &naming, int64_t partNumber,
                     const path::Rules &rules = path::nativeRules());

} // namespace corvane
