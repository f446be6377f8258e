#include "join/splitsetfit.h"

namespace corvane {

std::optional<PartMisfit> firstMisfitPart(const QStringList &parts,
                                          const std::function<std::optional<int64_t>(const QString &)> &sizeOf)
{
    if (parts.size() < 2)
        return std::nullopt;
    const std::optional<int64_t> first = sizeOf(parts.first());
    if (!first)
        return std::nullopt;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const std::optional<int64_t> size = sizeOf(parts.at(i));
        if (!size)
            continue;
        const bool last = i == parts.size() - 1;
        if (last ? *size > *first : *size != *first)
            return PartMisfit{parts.at(i), *size, *first};
    }
    return std::nullopt;
}

QString mixedSetWarningText(const PartMisfit &misfit)
{
    return QStringLiteral("These parts do not seem to come from one split: every part but the last should hold "
                          "as many bytes as the first one (%1 bytes), and the last one no more.\r\n\r\n"
                          "The part \"%2\" holds %3 bytes; it may be left from another split of the same file."
                          "\r\n\r\nJoin all the listed parts anyway?")
        .arg(QString::number(misfit.firstPartSize), misfit.part, QString::number(misfit.size));
}

} // namespace corvane
