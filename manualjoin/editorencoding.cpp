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

uint64_t loadWord(const unsigned char *p)
{
    uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

// Copies the ASCII from p as units, eight bytes at a time, while there is
// room for `room` more units; with `stopAtBreaks` it stops before a word
// with CR or LF. Returns how many bytes it copied.
int64_t copyAsciiWords(const unsigned char *p, int64_t size, char16_t *out, int64_t room, bool stopAtBreaks)
{
    int64_t i = 0;
    while (size - i >= 8 && room - i >= 8) {
        const uint64_t word = loadWord(p + i);
        if ((word & kHighBits) || (stopAtBreaks && (hasByte(word, '\r') || hasByte(word, '\n'))))
            break;
        for (int k = 0; k < 8; ++k)
            out[i + k] = p[i + k];
        i += 8;
    }
    return i;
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

bool hasLoneSurrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!c.isSurrogate())
            continue;
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else
            return true;
    }
    return false;
}

// The units of the character of `length` bytes at p (0 for a byte that
// starts none): two for four bytes, else one.
int unitsOfCharacter(int length) { return length == 4 ? 2 : 1; }
} // namespace

int editorSequenceLength(const unsigned char *p, int64_t available)
{
    const int n = utf8SequenceLength(p, available);
    return n == 0 && isLoneSurrogateAt(p, available) ? 3 : n;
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
    const QString crLf = withCrLfBreaks(text);
    if (!hasLoneSurrogate(crLf))
        return crLf.toUtf8();
    // Qt makes a lone surrogate '?': each unit is written here.
    QByteArray out(crLf.size() * 3, Qt::Uninitialized);
    int64_t at = 0;
    for (qsizetype i = 0; i < crLf.size(); ++i) {
        char32_t c = crLf[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < crLf.size() && crLf[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), crLf[++i].unicode());
        at += encodeUtf8(c, out.data() + at);
    }
    out.truncate(at);
    return out;
}

QString decodeEditorBytes(const char *bytes, int64_t size)
{
    QString text;
    text.resize(size); // never more units than bytes
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    int64_t o = 0;
    int64_t i = 0;
    while (i < size) {
        const int64_t ascii = copyAsciiWords(p + i, size - i, out + o, INT64_MAX, false);
        i += ascii;
        o += ascii;
        if (i >= size)
            break;
        const int n = editorSequenceLength(p + i, size - i);
        if (n == 0) {
            out[o++] = 0xFFFD;
            ++i;
        } else if (n == 1) {
            out[o++] = p[i++];
        } else {
            o += decodeUtf8Sequence(p + i, n, out + o);
            i += n;
        }
    }
    text.truncate(o);
    return text;
}

namespace {
struct EditorSpot {
    int64_t bytes = 0;
    int64_t units = 0;
};

// Walks the bytes until `maxUnits` units are passed or the bytes end, never
// stopping inside a character of two units.
EditorSpot walkEditorUnits(const unsigned char *p, int64_t size, int64_t maxUnits)
{
    int64_t at = 0;
    int64_t units = 0;
    while (units < maxUnits && at < size) {
        if (maxUnits - units >= 8 && size - at >= 8 && !(loadWord(p + at) & kHighBits)) {
            at += 8;
            units += 8;
            continue;
        }
        const int n = editorSequenceLength(p + at, size - at);
        const int unitsHere = unitsOfCharacter(n);
        if (units + unitsHere > maxUnits)
            break;
        at += n == 0 ? 1 : n;
        units += unitsHere;
    }
    return {at, units};
}
} // namespace

int64_t editorUnitsOf(const char *bytes, int64_t size)
{
    return walkEditorUnits(reinterpret_cast<const unsigned char *>(bytes), size, INT64_MAX).units;
}

int64_t editorOffsetOfUnits(const char *bytes, int64_t size, int64_t units)
{
    return walkEditorUnits(reinterpret_cast<const unsigned char *>(bytes), size, units).bytes;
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
        // Runs of ASCII without breaks.
        const int64_t ascii = copyAsciiWords(p + i, size - i, out + o, kPieceUnits + 8 - o, true);
        i += ascii;
        o += ascii;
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
        } else if (const int n = editorSequenceLength(p + i, size - i); n == 0) {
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
