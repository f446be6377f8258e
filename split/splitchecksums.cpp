#include "split/splitchecksums.h"

#include "platform/error.h"
#include "platform/filestream.h"
#include "split/checksumfile.h"

namespace corvane {

QString splitChecksumFilePath(const PartNaming &naming, const path::Rules &rules)
{
    const QString firstPart = partFileName(naming, 1, rules);
    return checksumFilePath(path::extractFilePath(firstPart, rules)
                            + path::extractFileName(naming.chosenFileName, rules));
}

bool namesPartOfSet(const QString &name, const QString &setFileName, const QString &extension)
{
    const QString prefix = setFileName + partSuffix();
    if (!name.startsWith(prefix) || !name.endsWith(extension))
        return false;
    const qsizetype digits = name.size() - prefix.size() - extension.size();
    if (digits < 1)
        return false;
    for (const QChar c : QStringView(name).sliced(prefix.size(), digits))
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

void removeStaleChecksumFile(const QString &checksumPath, const QString &setFileName, const QString &extension)
{
    if (!isRegularFile(checksumPath))
        return;
    QList<ChecksumLine> lines;
    try {
        lines = readChecksumFile(checksumPath);
    } catch (const Error &) {
        return;
    }
    for (const ChecksumLine &line : lines) {
        if (namesPartOfSet(line.name, setFileName, extension)) {
            // A file that cannot be deleted is found by the merge's check.
            deleteFile(checksumPath);
            return;
        }
    }
}

} // namespace corvane
