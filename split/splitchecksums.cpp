/*
 * Tells whether a checksum file belongs to a given set by reading its lines and looking for one
 * that names a part. A split uses the answer to ask before replacing a file and to delete a stale
 * one. Nothing is kept between calls, so the disk is read afresh each time.
 */
#include "split/splitchecksums.h"

#include "platform/error.h"
#include "platform/filestream.h"
#include "split/checksumfile.h"

#include <QFileInfo>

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
    // "a.bin_part_7.bin" leaves 16 - 11 - 4 = 1; below 1, prefix and extension touch or overlap,
    // and sliced() must not be reached.
    const qsizetype digits = name.size() - prefix.size() - extension.size();
    if (digits < 1)
        return false;
    for (const QChar c : QStringView(name).sliced(prefix.size(), digits))
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool isChecksumFileOfSet(const QString &checksumPath, const QString &setFileName, const QString &extension)
{
    if (!isRegularFile(checksumPath))
        return false;
    QList<ChecksumLine> lines;
    try {
        lines = readChecksumFile(checksumPath);
    } catch (const Error &) {
        // An unreadable file counts as someone else's: replacing it needs a Yes, and the stale
        // removal leaves it.
        return false;
    }
    for (const ChecksumLine &line : lines)
        if (namesPartOfSet(line.name, setFileName, extension))
            return true;
    return false;
}

bool checksumFileNameIsTaken(const QString &checksumPath, const QString &setFileName, const QString &extension)
{
    const QFileInfo standing(checksumPath);
    // exists() follows links, so a dangling one shows up only through isSymLink().
    if (!standing.exists() && !standing.isSymLink())
        return false;
    return standing.isSymLink() || !isChecksumFileOfSet(checksumPath, setFileName, extension);
}

QString replaceChecksumFileQuestion(const QString &checksumPath, const QString &setFileName)
{
    // Both names go in with one arg() call, so a "%2" within the path stays literal.
    return QStringLiteral("There is a file \"%1\" already, and it is not a checksum file of an earlier split of "
                          "\"%2\". Replace it with the checksum file of this split?")
        .arg(checksumPath, setFileName);
}

void removeStaleChecksumFile(const QString &checksumPath, const QString &setFileName, const QString &extension)
{
    // A file that cannot be deleted is found by the merge's check.
    if (isChecksumFileOfSet(checksumPath, setFileName, extension))
        deleteFile(checksumPath);
}

} // namespace corvane
