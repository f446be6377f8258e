/*
 * Judges from sizes, and where they leave doubt from last bytes, whether listed parts can come
 * from one split. The size rule runs first. Only when a part breaks it and no first line is
 * repeated are the parts opened to look for line feeds at their ends.
 */
#include "join/splitsetfit.h"

#include "platform/error.h"
#include "platform/filestream.h"

#include <algorithm>
#include <vector>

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
        // Sizes 100, 100, 40 fit. In 100, 60, 40 the second part is returned, and in 100, 100, 120
        // the third: the last may be smaller than the first, not larger.
        if (last ? *size > *first : *size != *first)
            return PartMisfit{parts.at(i), *size, *first};
    }
    return std::nullopt;
}

bool partsEndAtLineEnds(const QStringList &parts)
{
    std::vector<int64_t> sizes;
    for (const QString &part : parts)
        sizes.push_back(regularFileSize(part).value_or(0));
    const int64_t largest = sizes.empty() ? 0 : *std::max_element(sizes.begin(), sizes.end());
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const int64_t size = sizes[size_t(i)];
        // An empty part has no last byte: the read below would start at -1.
        if (size == 0)
            return false;
        if (size == largest)
            continue;
        char last = 0;
        try {
            if (FileStream::openRead(parts.at(i)).readAt(&last, 1, size - 1) != 1)
                return false;
        } catch (const Error &) {
            continue;
        }
        if (last != '\n')
            return false;
    }
    return true;
}

bool setCutAtLineEnds(const QStringList &parts, bool firstLineRepeated)
{
    return firstMisfitPart(parts, regularFileSize) && (firstLineRepeated || partsEndAtLineEnds(parts));
}

QString mixedSetWarningText(const PartMisfit &misfit)
{
    // All three values go in with one call, so a part name that itself holds "%3" stays as it is.
    return QStringLiteral("These parts do not seem to come from one split: every part but the last should hold "
                          "as many bytes as the first one (%1 bytes), and the last one no more.\r\n\r\n"
                          "The part \"%2\" holds %3 bytes; it may be left from another split of the same file."
                          "\r\n\r\nJoin all the listed parts anyway?")
        .arg(QString::number(misfit.firstPartSize), misfit.part, QString::number(misfit.size));
}

} // namespace corvane
