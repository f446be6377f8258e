#include "split/partsize.h"

#include "platform/intconv.h"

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
    return int64_t(StrToInt(sizeText)) * unitFactor(unitText);
}

int64_t partCount(int64_t sourceSize, int64_t partSize)
{
    return sourceSize / partSize + 1;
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
