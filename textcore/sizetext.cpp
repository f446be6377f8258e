/*
 * Turns byte counts into size text by dividing by 1024 and leaving the rounding to formatGeneral,
 * with the decimal separator handed in by the caller.
 */
#include "textcore/sizetext.h"

#include "platform/numfmt.h"

namespace corvane {

QString sizeText(const QString &prefix, int64_t bytes, QChar decimalSeparator)
{
    const double kb = double(bytes) / 1024;
    // 1047552 bytes is exactly 1023 KB and so reads as about 0.999 MB.
    if (kb >= 1023)
        return prefix + QString::number(bytes) + QStringLiteral(" Bytes (")
            + formatGeneral(kb / 1024, 4, 4, decimalSeparator) + QStringLiteral(" MB)");
    return prefix + QString::number(bytes) + QStringLiteral(" Bytes (") + formatGeneral(kb, 4, 4, decimalSeparator)
        + QStringLiteral(" KB)");
}

QString shortSizeText(int64_t bytes, QChar decimalSeparator)
{
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" Bytes");
    static const char *const units[] = {"KB", "MB", "GB"};
    double value = double(bytes) / 1024;
    int unit = 0;
    // The bound on unit keeps the index inside units, so 2048 GB stays in GB.
    while (value >= 1023 && unit < 2) {
        value /= 1024;
        ++unit;
    }
    return formatGeneral(value, 4, 4, decimalSeparator) + QLatin1Char(' ') + QLatin1String(units[unit]);
}

} // namespace corvane
