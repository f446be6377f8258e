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

MergeSet discoverMergeSet(const QString &firstPart, const std::function<bool(const QString &)> &exists)
{
    MergeSet set;
    if (firstPart.isEmpty())
        return set;
    // Without the marker every candidate would be the path itself.
    const bool numbered = namesFirstPart(firstPart);
    QString candidate = firstPart;
    qint64 n = 1;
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
