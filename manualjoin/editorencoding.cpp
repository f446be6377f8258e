#include "manualjoin/editorencoding.h"

#include "textcore/utf8.h"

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
            o += decodeUtf8Sequence(p + i, n, out + o);
            i += n;
        }
    }
    if (o > 0)
        flush();
}

} // namespace corvane
