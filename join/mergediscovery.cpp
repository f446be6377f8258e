/*
 * Works on path strings to get from one part to its whole set. A path of any numbered part can
 * first be turned into that of part 1; from there candidates are built by number and put to the
 * caller's `exists` until one fails. The disk is reached only through that callback.
 */
#include "join/mergediscovery.h"

#include "platform/paths.h"

namespace corvane {

bool namesFirstPart(const QString &path) { return path.contains(firstPartMarker(), Qt::CaseSensitive); }

QString partCandidate(const QString &firstPart, qint64 n)
{
    QString candidate = firstPart;
    return candidate.replace(firstPartMarker(), QStringLiteral("_part_") + QString::number(n), Qt::CaseSensitive);
}

QString mergedName(const QString &firstPart)
{
    QString merged = firstPart;
    return merged.remove(firstPartMarker() + path::extractFileExt(firstPart), Qt::CaseSensitive);
}

std::optional<QString> firstPartOfSet(const QString &part, const path::Rules &rules)
{
    const QString fileName = path::extractFileName(part, rules);
    const QString extension = path::extractFileExt(fileName, rules);
    const QString numbered = fileName.chopped(extension.size());
    const qsizetype suffix = numbered.lastIndexOf(QStringLiteral("_part_"));
    // At least one character must stand before the suffix, so a bare "_part_3.avi" names no set.
    if (suffix < 1)
        return std::nullopt;
    const QString number = numbered.mid(suffix + 6);
    if (number.isEmpty() || number.front() == QLatin1Char('0'))
        return std::nullopt;
    // Compared with ASCII digits, since QChar::isDigit would also take those of other scripts.
    for (const QChar digit : number)
        if (digit < QLatin1Char('0') || digit > QLatin1Char('9'))
            return std::nullopt;
    const QString splitName = numbered.left(suffix);
    // For movie.avi_part_3.avi the split name is movie.avi and both extensions are .avi.
    // movie_part_3.avi leaves "movie", whose extension differs, and is turned down.
    if (path::extractFileExt(splitName, rules) != extension)
        return std::nullopt;
    return path::extractFilePath(part, rules) + splitName + firstPartMarker() + extension;
}

MergeSet discoverMergeSet(const QString &firstPart, const std::function<bool(const QString &)> &exists)
{
    MergeSet set;
    if (firstPart.isEmpty())
        return set;
    // Without the marker every candidate would be the path itself.
    const bool numbered = namesFirstPart(firstPart);
    QString candidate = firstPart;
    qint64 n = 1;
    // `exists` is asked once per candidate in rising order, and nothing after its first false;
    // findMergeSet relies on this to record the candidate that ended the set.
    while (exists(candidate)) {
        set.parts << candidate;
        if (!numbered)
            break;
        ++n;
        candidate = partCandidate(firstPart, n);
    }
    set.mergedName = mergedName(firstPart);
    return set;
}

} // namespace corvane
