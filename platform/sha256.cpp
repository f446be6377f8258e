// The parts of the hasher that are the same on every system.
#include "platform/sha256.h"

namespace corvane {

QString hexOf(const Sha256Digest &digest)
{
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(digest.data()), qsizetype(digest.size())).toHex());
}

bool digestFromHex(QByteArrayView hex, Sha256Digest &digest)
{
    // Checked first, so that the indexes 2 * i and 2 * i + 1 below stay inside the text.
    if (hex.size() != qsizetype(digest.size()) * 2)
        return false;
    const auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i < digest.size(); ++i) {
        const int high = nibble(hex[qsizetype(2 * i)]);
        const int low = nibble(hex[qsizetype(2 * i + 1)]);
        // The bytes before a bad digit are already written, so the digest means something only
        // when the result is true.
        if (high < 0 || low < 0)
            return false;
        // The first digit is the high half: "7f" gives 7 << 4 | 15 = 127.
        digest[i] = uint8_t(high << 4 | low);
    }
    return true;
}

QString hashFailedMessage() { return QStringLiteral("The system could not compute a SHA-256 checksum"); }

Sha256Digest sha256Of(QByteArrayView bytes)
{
    Sha256 hasher;
    hasher.update(bytes);
    return hasher.finish();
}

} // namespace corvane
