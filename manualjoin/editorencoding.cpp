#include "manualjoin/editorencoding.h"

#include "textcore/textencoding.h"

#include <QtEndian>
#include <cstring>
#include <vector>

namespace corvane {

namespace {
constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;

// Non-zero when one of the eight bytes of the word is `byte`.
uint64_t hasByte(uint64_t word, unsigned char byte)
{
    const uint64_t x = word ^ (kOnes * byte);
    return (x - kOnes) & ~x & kHighBits;
}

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
    if (n == 0)
        return {1, 1};
    return {n, n == 4 ? 2 : 1};
}

// Writes the units of the valid sequence of n bytes at p; returns how many.
int decodeSequence(const unsigned char *p, int n, char16_t *out)
{
    if (n == 2) {
        out[0] = char16_t(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
        return 1;
    }
    if (n == 3) {
        out[0] = char16_t(((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
        return 1;
    }
    const char32_t u = (char32_t(p[0] & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) | (char32_t(p[2] & 0x3F) << 6)
        | char32_t(p[3] & 0x3F);
    out[0] = QChar::highSurrogate(u);
    out[1] = QChar::lowSurrogate(u);
    return 2;
}

bool hasLoneBreak(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n')
            return true;
        if (text[i] == u'\r') {
            if (i + 1 == text.size() || text[i + 1] != u'\n')
                return true;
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

void forEachUtf16LePiece(const char *bytes, int64_t size, const BytesSink &sink)
{
    constexpr int64_t kPieceUnits = int64_t(1) << 18;
    // Room past a full piece for a run of eight and one more step.
    std::vector<char16_t> piece(kPieceUnits + 16);
    char16_t *out = piece.data();
    int64_t o = 0;
    auto flush = [&] {
        qToLittleEndian<char16_t>(out, o, out);
        sink(reinterpret_cast<const char *>(out), o * 2);
        o = 0;
    };
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    int64_t i = 0;
    while (i < size) {
        if (o >= kPieceUnits)
            flush();
        // Runs of ASCII without breaks, eight bytes at a time.
        while (size - i >= 8 && o < kPieceUnits) {
            uint64_t word;
            std::memcpy(&word, p + i, 8);
            if ((word & kHighBits) || hasByte(word, '\r') || hasByte(word, '\n'))
                break;
            for (int k = 0; k < 8; ++k)
                out[o + k] = p[i + k];
            i += 8;
            o += 8;
        }
        if (i >= size)
            break;
        const unsigned char c = p[i];
        if (c == '\r' || c == '\n') {
            out[o++] = u'\r';
            out[o++] = u'\n';
            i += (c == '\r' && i + 1 < size && p[i + 1] == '\n') ? 2 : 1;
        } else if (c < 0x80) {
            out[o++] = c;
            ++i;
        } else if (const int n = utf8SequenceLength(p + i, size - i); n == 0) {
            out[o++] = 0xFFFD;
            ++i;
        } else {
            o += decodeSequence(p + i, n, out + o);
            i += n;
        }
    }
    if (o > 0)
        flush();
}

} // namespace corvane
