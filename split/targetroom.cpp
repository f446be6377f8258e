/*
 * Compares a planned write with what is known of the target volume and words the results. A fact
 * without a value passes its check. The checks differ in outcome: a name too long throws, while a
 * file too large or a lack of space comes back as a value for the caller to put to the user.
 */
#include "split/targetroom.h"

#include "platform/error.h"
#include "platform/filestream.h"
#include "platform/paths.h"

#include <QLocale>

namespace corvane {

QString groupedNumber(int64_t number)
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(qlonglong(number));
}

void refuseNameTooLong(const PlannedWrite &write, const VolumeFacts &facts)
{
    if (!facts.longestName)
        return;
    for (const QString &name : write.names) {
        if (nameLengthOnVolume(name) > *facts.longestName)
            throw Error(cannotCreateMessage(path::includeTrailingDelimiter(write.folder) + name,
                                            nameTooLongReason()));
    }
}

std::optional<int64_t> fileSizeLimitPassed(const PlannedWrite &write, const VolumeFacts &facts)
{
    // A file of exactly the limit still fits: with a limit of 4,294,967,295, that size gives
    // nothing and 4,294,967,296 gives the limit.
    if (facts.largestFile && write.largestFile > *facts.largestFile)
        return facts.largestFile;
    return std::nullopt;
}

QString fileSizeLimitText(const VolumeFacts &facts)
{
    const int64_t limit = facts.largestFile.value_or(0);
    const QString bytes = groupedNumber(limit) + QStringLiteral(" bytes");
    if (facts.fatFamily.value_or(false) && limit == kFatLargestFile)
        return QStringLiteral("FAT, which takes no file larger than %1 (4 GiB less one byte)").arg(bytes);
    return QStringLiteral("one that takes no file larger than %1").arg(bytes);
}

std::optional<QString> lowSpaceWarning(const PlannedWrite &write, const VolumeFacts &facts)
{
    if (!facts.freeBytes || *facts.freeBytes >= write.totalBytes)
        return std::nullopt;
    // One arg() call fills the markers in a single pass, so a folder named "%2" is shown
    // unchanged.
    return QStringLiteral("The folder \"%1\" has %2 bytes free, but %3 bytes are to be written there.\r\n\r\n"
                          "Go on anyway? A file system that compresses files or shares their blocks may still "
                          "take them; otherwise the run fails when the disk is full.")
        .arg(write.folder, groupedNumber(*facts.freeBytes), groupedNumber(write.totalBytes));
}

} // namespace corvane
