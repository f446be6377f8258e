#include "split/partnaming.h"

namespace corvane {

QString partFileName(const PartNaming &naming, int64_t partNumber, const QString &extension,
                     const path::Rules &rules)
{
    const QString suffix = partSuffix() + QString::number(partNumber) + extension;
    // Parts that stay beside the source keep the chosen path as it was typed;
    // the comparison is exact, so any other spelling of the same folder takes
    // the second form, which gives the same name.
    if (naming.outputFolder == naming.sourceFolder)
        return naming.chosenFileName + suffix;
    return path::includeTrailingDelimiter(naming.outputFolder, rules)
        + path::extractFileName(naming.chosenFileName, rules) + suffix;
}

QString partFileName(const PartNaming &naming, int64_t partNumber, const path::Rules &rules)
{
    return partFileName(naming, partNumber, path::extractFileExt(naming.chosenFileName, rules), rules);
}

} // namespace corvane
