// The merge discovery's string rules on arbitrary paths: the candidate for
// part n is the plain all-occurrences replacement of "_part_1" by "_part_<n>"
// (for n = 1 the path itself), the merged name removes every "_part_1" that is
// followed by the path's extension (so it is never longer than the path), and
// the discovery lists candidates 1, 2, ... up to the first missing one.
#include "fuzz_require.h"
#include "path_reference.h"

#include "join/mergediscovery.h"
#include "platform/paths.h"

#include <QSet>
#include <QString>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace corvane;

namespace {

const QString kMarker = QStringLiteral("_part_1");

QString referenceCandidate(const QString &path, int64_t n)
{
    return fuzz::referenceReplaceAll(path, kMarker, QStringLiteral("_part_") + QString::number(n));
}

void check(const QString &path, int existing, int64_t farNumber)
{
    const bool marked = fuzz::referenceReplaceAll(path, kMarker, QString()) != path;
    FUZZ_REQUIRE(namesFirstPart(path) == marked);

    FUZZ_REQUIRE(partCandidate(path, 1) == path);
    for (int64_t n : {int64_t(2), int64_t(10), int64_t(11), farNumber})
        FUZZ_REQUIRE(partCandidate(path, n) == referenceCandidate(path, n));

    const QString extension = fuzz::referenceFileExt(path, path::nativeRules().separators);
    const QString merged = mergedName(path);
    FUZZ_REQUIRE(merged == fuzz::referenceReplaceAll(path, kMarker + extension, QString()));
    FUZZ_REQUIRE(merged.size() <= path.size());

    // A folder in which the first `existing` candidates exist.
    QSet<QString> files;
    for (int n = 1; n <= existing; ++n)
        files.insert(referenceCandidate(path, n));
    int asked = 0;
    const MergeSet set = discoverMergeSet(path, [&](const QString &candidate) {
        FUZZ_REQUIRE(++asked <= existing + 1); // stops at the first missing number
        return files.contains(candidate);
    });
    QStringList expected;
    if (!path.isEmpty()) {
        for (int n = 1; n <= existing && (n == 1 || marked); ++n)
            expected << referenceCandidate(path, n);
    }
    FUZZ_REQUIRE(set.parts == expected);
    FUZZ_REQUIRE(set.mergedName == (path.isEmpty() ? QString() : merged));
}

} // namespace

// Input: one byte for how many parts exist, then the path, read once as UTF-8
// and once as raw UTF-16 units (lone surrogates included).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int existing = data[0] % 16;
    const int64_t farNumber = 100 + int64_t(data[0]) * 1000003;
    const auto *text = reinterpret_cast<const char *>(data + 1);
    const qsizetype length = static_cast<qsizetype>(size - 1);
    check(QString::fromUtf8(text, length), existing, farNumber);
    std::vector<char16_t> units(static_cast<size_t>(length / 2));
    if (!units.empty())
        std::memcpy(units.data(), text, units.size() * sizeof(char16_t));
    check(QString::fromUtf16(units.data(), qsizetype(units.size())), existing, farNumber);
    return 0;
}
