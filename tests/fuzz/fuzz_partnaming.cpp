// The part-file naming rule on arbitrary path strings, with the POSIX and the
// Windows path rules: the name is the chosen path (parts beside the source)
// or the output folder with one delimiter and the file name, then "_part_",
// the number and the source's extension; so it always ends with that
// extension and holds "_part_<k>". The path functions it uses are checked
// against the reference on the same strings.
#include "fuzz_require.h"
#include "path_reference.h"

#include "platform/paths.h"
#include "split/partnaming.h"

#include <QString>
#include <cstdint>
#include <cstring>

using namespace corvane;

namespace {

void checkPathFunctions(const QString &path, const path::Rules &rules)
{
    FUZZ_REQUIRE(path::extractFileName(path, rules) == fuzz::referenceFileName(path, rules.separators));
    FUZZ_REQUIRE(path::extractFilePath(path, rules) == fuzz::referenceFilePath(path, rules.separators));
    FUZZ_REQUIRE(path::extractFileExt(path, rules) == fuzz::referenceFileExt(path, rules.separators));
    FUZZ_REQUIRE(path::extractFilePath(path, rules) + path::extractFileName(path, rules) == path);
}

void check(const QString &chosen, const QString &otherFolder, int64_t k, bool beside, const path::Rules &rules)
{
    checkPathFunctions(chosen, rules);
    checkPathFunctions(otherFolder, rules);

    const QString sourceFolder = fuzz::referenceFilePath(chosen, rules.separators);
    const PartNaming naming{chosen, sourceFolder, beside ? sourceFolder : otherFolder};
    const QString extension = fuzz::referenceFileExt(chosen, rules.separators);
    const QString suffix = QStringLiteral("_part_") + QString::number(k) + extension;
    const QString name = partFileName(naming, k, rules);

    FUZZ_REQUIRE(name.endsWith(extension));
    FUZZ_REQUIRE(name.contains(QStringLiteral("_part_") + QString::number(k)));
    FUZZ_REQUIRE(name == partFileName(naming, k, extension, rules));
    if (naming.outputFolder == naming.sourceFolder) {
        FUZZ_REQUIRE(name == chosen + suffix);
    } else {
        const QString &folder = naming.outputFolder;
        const QString withDelimiter = folder.endsWith(rules.delimiter) ? folder : folder + rules.delimiter;
        FUZZ_REQUIRE(name == withDelimiter + fuzz::referenceFileName(chosen, rules.separators) + suffix);
    }
}

} // namespace

// Input: one byte of flags, eight bytes of part number, then the chosen path
// and another folder separated by a zero byte (UTF-8).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 9)
        return 0;
    const uint8_t flags = data[0];
    uint64_t raw = 0;
    std::memcpy(&raw, data + 1, sizeof raw);
    // Part numbers from 1 up to the most a split may write, and a few past it.
    const int64_t k = 1 + static_cast<int64_t>(raw % (uint64_t(1) << 40));
    const auto *text = reinterpret_cast<const char *>(data + 9);
    const size_t length = size - 9;
    const void *zero = std::memchr(text, 0, length);
    const size_t split = zero ? static_cast<size_t>(static_cast<const char *>(zero) - text) : length;
    const QString chosen = QString::fromUtf8(text, static_cast<qsizetype>(split));
    const QString other = split < length ? QString::fromUtf8(text + split + 1, static_cast<qsizetype>(length - split - 1))
                                         : QString();
    const path::Rules &rules = (flags & 1) ? path::windowsRules() : path::posixRules();
    check(chosen, other, k, flags & 2, rules);
    return 0;
}
