#include "textcore/sizetext.h"

#include "platform/numfmt.h"

namespace corvane {

QString sizeText(const QString &prefix, int64_t bytes, QChar decimalSeparator)
{
    const double kb = double(bytes) / 1024;
    if (kb >= 1023)
        return prefix + QString::number(bytes) + QStringLiteral(" Bytes (")
            + formatGeneral(kb / 1024, 4, 4, decimalSeparator) + QStringLiteral(" MB)");
    return prefix + QString::number(bytes) + QStringLiteral(" Bytes (") + formatGeneral(kb, 4, 4, decimalSeparator)
        + QStringLiteral(" KB)");
}

} // namespace corvane
