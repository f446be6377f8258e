/*
 * Finds numbered parts left in a folder and words the messages about them. partNumbersAbove lists
 * the folder, has partNumberIn take the number out of each name and returns the sorted result,
 * whose ends earlierPartsQuestion shows as a range. Nothing is deleted here.
 */
#include "split/earlierparts.h"

#include "platform/filestream.h"
#include "split/partnaming.h"

#include <QDir>
#include <algorithm>

namespace corvane {

namespace {

// The part number in a name of the set, or nothing.
std::optional<int64_t> partNumberIn(const QString &name, const QString &prefix, const QString &extension)
{
    if (!name.startsWith(prefix) || !name.endsWith(extension))
        return std::nullopt;
    const QStringView digits = QStringView(name).sliced(prefix.size(), name.size() - prefix.size() - extension.size());
    // A split writes no leading zero.
    if (digits.isEmpty() || digits.front() == u'0' || digits.size() > 18)
        return std::nullopt;
    // Compared with 0 to 9 directly, so a sign, a blank or a digit of another script rules the
    // name out.
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    // At most 18 digits get here, and 999999999999999999 fits a signed 64-bit integer, so the
    // conversion cannot overflow.
    return digits.toLongLong();
}

QString partsCount(int64_t count)
{
    return count == 1 ? QStringLiteral("1 part") : QStringLiteral("%1 parts").arg(count);
}

QString numberRange(int64_t first, int64_t last)
{
    return first == last ? QString::number(first) : QStringLiteral("%1 to %2").arg(first).arg(last);
}

} // namespace

QList<int64_t> partNumbersAbove(const QString &folder, const QString &setFileName, const QString &extension,
                                int64_t lastPart)
{
    const QString prefix = setFileName + partSuffix();
    QList<int64_t> numbers;
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    // On Unix the System flag also lists fifos, sockets and broken links, so being listed does not
    // yet make an entry a regular file.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const std::optional<int64_t> number = partNumberIn(name, prefix, extension);
        // The folder is put before the name as it stands, so it must end with a separator or be
        // empty.
        if (number && *number > lastPart && isRegularFile(folder + name))
            numbers << *number;
    }
    // The listing is ordered by name, which puts part 10 before part 9; callers rely on the lowest
    // number first and the highest last.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// The list must not be empty, since its first and last entries are read. Gaps do not show: 4, 5
// and 7 read as "3 parts" and "4 to 7". One arg() call fills all the markers, so a "%2" inside a
// folder's name stays text.
QString earlierPartsQuestion(const QString &folder, const QString &setFileName, const QList<int64_t> &numbers,
                             int64_t newParts)
{
    return QStringLiteral("The folder \"%1\" holds %2 of an earlier split of \"%3\", numbered above the %4 this "
                          "split makes (%5). Left there, they would be joined with the new parts. Delete them?")
        .arg(folder, partsCount(numbers.size()), setFileName, partsCount(newParts),
             numberRange(numbers.first(), numbers.last()));
}

QString earlierPartNotDeletedMessage(const QString &part)
{
    return QStringLiteral("The part \"%1\" of an earlier split cannot be deleted: the parts in its folder are not "
                          "one set.")
        .arg(part);
}

QString stoppedSplitMessage(int64_t written, int64_t parts, int64_t earlierFirst, int64_t earlierLast)
{
    // partsCount brings the noun along: 3 written of 10 gives "Parts 1 to 3 of the 10 parts were
    // written".
    QString text = written == 1 ? QStringLiteral("Only part 1 of the %1 was written before the split stopped.")
                                      .arg(partsCount(parts))
                                : QStringLiteral("Parts 1 to %1 of the %2 were written before the split stopped.")
                                      .arg(written)
                                      .arg(partsCount(parts));
    if (earlierLast < earlierFirst)
        return text + QStringLiteral(" The rest of the file is in no part yet.");
    return text
        + (earlierFirst == earlierLast ? QStringLiteral(" Part %1 beside them is left from an earlier split: together "
                                                        "they are not one file.")
                                             .arg(earlierFirst)
                                       : QStringLiteral(" Parts %1 beside them are left from an earlier split: "
                                                        "together they are not one file.")
                                             .arg(numberRange(earlierFirst, earlierLast)));
}

} // namespace corvane
