#pragma once
// The size of a byte count as the manual split page shows it: the count, then
// in KB, or in MB from 1023 KB on, with at most four significant digits.
#include <QChar>
#include <QString>
#include <cstdint>

namespace corvane {

QString sizeText(const QString &prefix, int64_t bytes, QChar decimalSeparator);

// A byte count in one unit, with at most four significant digits: Bytes
// below 1 KB, then KB, MB and GB each from 1023 of the unit before it
// ("512 Bytes", "1.5 KB", "700 MB", "2.001 GB").
QString shortSizeText(int64_t bytes, QChar decimalSeparator);

} // namespace corvane
