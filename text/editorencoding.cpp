/*
 * Converts between UTF-16 unit counts and byte offsets in UTF-8, and turns strings into UTF-8
 * bytes whose breaks are all CR LF. Both counting functions walk from the start of the given bytes
 * with the same step helper, so they agree on invalid input and take time in proportion to the
 * length walked.
 */
#include "text/editorencoding.h"

#include "text/textencoding.h"

namespace corvane {

namespace {
// Length in bytes and in UTF-16 units of the character at p.
struct Step {
    int bytes;
    int units;
};
Step stepAt(const unsigned char *p, int64_t available)
{
    if (*p < 0x80)
        return {1, 1};
    const int n = utf8SequenceLength(p, available);
    // An invalid byte counts as one byte and one unit, so the walks move on whatever the input.
    if (n == 0)
        return {1, 1};
    // Four-byte sequences encode characters above U+FFFF, which are surrogate pairs in UTF-16.
    return {n, n == 4 ? 2 : 1};
}

bool hasLoneBreak(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n')
            return true;
        if (text[i] == u'\r') {
            if (i + 1 == text.size() || text[i + 1] != u'\n')
                return true;
            // Skips the LF of a CR LF pair, which would otherwise be taken for a lone one.
            ++i;
        }
    }
    return false;
}
} // namespace

int64_t utf16UnitsOfUtf8(const char *bytes, int64_t size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    int64_t offset = 0;
    int64_t units = 0;
    while (offset < size) {
        const Step s = stepAt(p + offset, size - offset);
        offset += s.bytes;
        units += s.units;
    }
    return units;
}

int64_t utf8OffsetOfUtf16Units(const char *bytes, int64_t size, int64_t units)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    int64_t offset = 0;
    while (offset < size && units > 0) {
        const Step s = stepAt(p + offset, size - offset);
        // Stops before a pair that only half fits: for "a" and a four-byte character, two units
        // give offset 1, not 5.
        if (s.units > units)
            break;
        offset += s.bytes;
        units -= s.units;
    }
    return offset;
}

QString withCrLfBreaks(const QString &text)
{
    // Most texts already break with CR LF only; they are kept as they are.
    if (!hasLoneBreak(text))
        return text;

    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += u"\r\n";
        } else if (c == u'\n') {
            out += u"\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray editorBytesOf(const QString &text)
{
    return withCrLfBreaks(text).toUtf8();
}

} // namespace corvane
