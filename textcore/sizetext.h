#pragma once
// The size of a byte count as the manual split page shows it: the count, then
// in KB, or in MB from 1023 KB on, with at most four significant digits.
#include <QChar>
#include <QString>
#include <cstdint>

namespace corvane {

QString sizeText(const QString &prefix, int64_t bytes, QChar decimalSeparator);

} // namespace corvane
