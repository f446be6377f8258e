/*
 * Turns the size text and unit into bytes, counts the parts that size gives and refuses sizes or
 * counts beyond the limits. The functions keep no state, and those that show or refuse a count
 * check the part size before partCount() divides by it.
 */
#include "split/partsize.h"

#include "platform/intconv.h"

#include <algorithm>

namespace corvane {

int64_t unitFactor(const QString &unitText)
{
    if (unitText == QLatin1String(kSizeUnits[0]))
        return 1;
    if (unitText == QLatin1String(kSizeUnits[1]))
        return 1024;
    return 1048576;
}

int64_t partSizeInBytes(const QString &sizeText, const QString &unitText)
{
    // Widened before the multiplication: 2147483647 MB comes to about 2.25e15, which 64 bits hold.
    return int64_t(StrToInt(sizeText)) * unitFactor(unitText);
}

int64_t partCount(int64_t sourceSize, int64_t partSize)
{
    return sourceSize / partSize + 1;
}

QString partCountText(std::optional<int64_t> sourceSize, int64_t partSize)
{
    if (!sourceSize || *sourceSize < 0 || partSize < 1 || partSize > kMaxPartSize)
        return QString();
    const int64_t parts = partCount(*sourceSize, partSize);
    QString text = QStringLiteral("(%1 %2").arg(parts).arg(parts == 1 ? QStringLiteral("part") : QStringLiteral("parts"));
    // An exact division leaves nothing for the last part; a single part is empty only when the
    // source is.
    if (*sourceSize % partSize == 0)
        text += parts == 1 ? QStringLiteral(", empty") : QStringLiteral(", the last one empty");
    return text + QLatin1Char(')');
}

SizeChoice equalPartSize(int64_t sourceSize, int64_t parts)
{
    // `parts` must not be 0. For 5000000000 bytes in 2 parts, 2500000000 is over the limit, so it
    // becomes 2441407 KB, rounded up from 2441406.25.
    int64_t size = std::max<int64_t>(1, sourceSize / parts + (sourceSize % parts != 0 ? 1 : 0));
    int unit = 0;
    while (size > kMaxPartSize && unit < 2) {
        size = size / 1024 + (size % 1024 != 0 ? 1 : 0);
        ++unit;
    }
    return {QString::number(size), unit};
}

QString partSizeLimitMessage()
{
    return QStringLiteral("The size of the parts must be from 1 to 2147483647 bytes.");
}

QString partCountLimitMessage()
{
    return QStringLiteral("This split would make more than 2147483647 parts. "
                          "Choose a larger size for the parts.");
}

std::optional<QString> splitRefusal(int64_t partSize, std::optional<int64_t> sourceSize)
{
    if (partSize < 1 || partSize > kMaxPartSize)
        return partSizeLimitMessage();
    if (sourceSize && partCount(*sourceSize, partSize) > kMaxPartCount)
        return partCountLimitMessage();
    return std::nullopt;
}

} // namespace corvane
