#include "text/editortext.h"

#include "text/ansicodepage.h"
#include "text/bytescan.h"
#include "text/textencoding.h"

#include <QtEndian>
#include <cstring>

namespace corvane {

namespace {

// The first byte at or after `from` that may start a line break: CR, LF or
// E2, the first byte of U+2028 (E2 80 A8). `size` when there is none.
int64_t nextBreakCandidate(const unsigned char *p, int64_t from, int64_t size)
{
    using namespace bytescan;
    int64_t i = from;
    while (size - i >= 8) {
        const uint64_t word = wordAt(p + i);
        if (hasByte(word, '\r') | hasByte(word, '\n') | hasByte(word, 0xE2))
            break;
        i += 8;
    }
    for (; i < size; ++i)
        if (p[i] == '\r' || p[i] == '\n' || p[i] == 0xE2)
            return i;
    return size;
}

// One line break of the reading rule in UTF-8: an optional U+2028, then an
// optional CR, then an optional LF. Length 0 where none starts.
struct Utf8Break {
    int64_t length = 0;
    bool separator = false;
    bool cr = false;
    bool lf = false;
    bool isCrLf() const { return !separator && cr && lf; }
};

Utf8Break breakAt(const unsigned char *p, int64_t i, int64_t size)
{
    Utf8Break b;
    int64_t j = i;
    if (size - j >= 3 && p[j] == 0xE2 && p[j + 1] == 0x80 && p[j + 2] == 0xA8) {
        b.separator = true;
        j += 3;
    }
    if (j < size && p[j] == '\r') {
        b.cr = true;
        ++j;
    }
    if (j < size && p[j] == '\n') {
        b.lf = true;
        ++j;
    }
    b.length = j - i;
    return b;
}

void note(BreaksSeen &seen, bool separator, bool cr, bool lf)
{
    seen.lineSeparator |= separator;
    seen.cr |= cr;
    seen.lf |= lf;
}

// Calls onBreak(offset, break) for every line break of valid UTF-8 text.
template <typename OnBreak> void forEachBreak(const unsigned char *p, int64_t size, OnBreak onBreak)
{
    int64_t i = nextBreakCandidate(p, 0, size);
    while (i < size) {
        const Utf8Break b = breakAt(p, i, size);
        if (b.length == 0) {
            i = nextBreakCandidate(p, i + 1, size);
            continue;
        }
        onBreak(i, b);
        i = nextBreakCandidate(p, i + b.length, size);
    }
}

// ---- Text in UTF-16 units: UTF-16 files, and decoded 8-bit text ----

bool isBreakUnit(char16_t u)
{
    return u == u'\r' || u == u'\n' || u == kLineSeparator;
}

// Decoded text.
struct TextUnits {
    const QString &text;
    int64_t size() const { return text.size(); }
    char16_t operator[](int64_t i) const { return text.at(i).unicode(); }
};

// The bytes of UTF-16 text after its mark, read in place; an odd last byte
// is one U+FFFD, as decoding makes it.
template <bool bigEndian> struct Utf16Bytes {
    const char *data;
    int64_t bytes;
    int64_t size() const { return bytes / 2 + bytes % 2; }
    char16_t operator[](int64_t i) const
    {
        if (2 * i + 1 >= bytes)
            return 0xFFFD;
        return bigEndian ? qFromBigEndian<char16_t>(data + 2 * i) : qFromLittleEndian<char16_t>(data + 2 * i);
    }
};

// Walks the units and hands `out` the UTF-8 of each run between breaks
// (put), one CR LF per break of the reading rule (lineBreak), so the same
// walk counts the bytes and then writes them. A lone surrogate is '?'.
template <typename Units, typename Out> void encodeForEditor(const Units &u, Out &out, BreaksSeen &seen)
{
    const int64_t n = u.size();
    int64_t i = 0;
    while (i < n) {
        const char16_t c = u[i];
        if (c < 0x80) {
            if (isBreakUnit(c)) {
                const bool cr = c == u'\r';
                i += 1;
                const bool lf = (!cr || (i < n && u[i] == u'\n'));
                if (cr && lf)
                    ++i;
                note(seen, false, cr, lf);
                out.lineBreak();
                continue;
            }
            out.put(char(c));
            ++i;
        } else if (c == kLineSeparator) {
            ++i;
            const bool cr = i < n && u[i] == u'\r';
            i += cr;
            const bool lf = i < n && u[i] == u'\n';
            i += lf;
            note(seen, true, cr, lf);
            out.lineBreak();
        } else if (c < 0x800) {
            out.put(char(0xC0 | (c >> 6)));
            out.put(char(0x80 | (c & 0x3F)));
            ++i;
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(u[i + 1])) {
            const char32_t v = QChar::surrogateToUcs4(c, u[i + 1]);
            out.put(char(0xF0 | (v >> 18)));
            out.put(char(0x80 | ((v >> 12) & 0x3F)));
            out.put(char(0x80 | ((v >> 6) & 0x3F)));
            out.put(char(0x80 | (v & 0x3F)));
            i += 2;
        } else if (QChar::isSurrogate(c)) {
            out.put('?');
            ++i;
        } else {
            out.put(char(0xE0 | (c >> 12)));
            out.put(char(0x80 | ((c >> 6) & 0x3F)));
            out.put(char(0x80 | (c & 0x3F)));
            ++i;
        }
    }
}

struct ByteCounter {
    int64_t size = 0;
    void put(char) { ++size; }
    void lineBreak() { size += 2; }
};

struct ByteWriter {
    char *out;
    LineStartIndex &lineStarts;
    int64_t at = 0;
    void put(char c) { out[at++] = c; }
    void lineBreak()
    {
        out[at++] = '\r';
        out[at++] = '\n';
        lineStarts.append(at);
    }
};

// Counts the bytes the units make, then writes them.
template <typename Units>
void encodeForEditor(const Units &units, QByteArray &bytes, LineStartIndex &lineStarts, BreaksSeen &seen)
{
    ByteCounter counter;
    encodeForEditor(units, counter, seen);
    bytes.resize(counter.size);
    if (units.size() > 0)
        lineStarts.append(0);
    ByteWriter writer{bytes.data(), lineStarts};
    encodeForEditor(units, writer, seen);
}

} // namespace

EditorText EditorText::fromFileBytes(const QByteArray &fileBytes)
{
    EditorText result;
    const EncodingMark mark = detectEncoding(fileBytes.constData(), fileBytes.size());
    result.encoding_ = mark.encoding;
    const char *body = fileBytes.constData() + mark.markLength;
    const int64_t size = fileBytes.size() - mark.markLength;
    BreaksSeen seen;

    const bool eightBit = mark.encoding == SaveEncoding::Utf8 || mark.encoding == SaveEncoding::Ansi;
    if (eightBit && isValidUtf8(body, size)) {
        // Valid UTF-8 is already the component's form but for its breaks:
        // where all of them are CR LF the file's own bytes are the text.
        const auto *p = reinterpret_cast<const unsigned char *>(body);
        if (size > 0)
            result.lineStarts_.append(0);
        bool allCrLf = true;
        int64_t breakBytes = 0;
        int64_t breaks = 0;
        forEachBreak(p, size, [&](int64_t at, const Utf8Break &b) {
            note(seen, b.separator, b.cr, b.lf);
            allCrLf &= b.isCrLf();
            breakBytes += b.length;
            ++breaks;
            result.lineStarts_.append(at + b.length);
        });
        if (allCrLf) {
            result.bytes_ = mark.markLength == 0 ? fileBytes : QByteArray(body, size);
        } else {
            result.lineStarts_.clear();
            result.lineStarts_.append(0);
            result.bytes_.resize(size - breakBytes + 2 * breaks);
            char *out = result.bytes_.data();
            int64_t from = 0;
            int64_t at = 0;
            forEachBreak(p, size, [&](int64_t breakAt, const Utf8Break &b) {
                std::memcpy(out + at, body + from, size_t(breakAt - from));
                at += breakAt - from;
                out[at++] = '\r';
                out[at++] = '\n';
                result.lineStarts_.append(at);
                from = breakAt + b.length;
            });
            std::memcpy(out + at, body + from, size_t(size - from));
        }
    } else if (mark.encoding == SaveEncoding::Utf16LE) {
        encodeForEditor(Utf16Bytes<false>{body, size}, result.bytes_, result.lineStarts_, seen);
    } else if (mark.encoding == SaveEncoding::Utf16BE) {
        encodeForEditor(Utf16Bytes<true>{body, size}, result.bytes_, result.lineStarts_, seen);
    } else {
        // Not all valid UTF-8: after a UTF-8 mark each invalid byte is one
        // U+FFFD; without a mark the file is in Windows-1252.
        const QString text = mark.encoding == SaveEncoding::Utf8 ? decodeUtf8Lenient(body, size)
                                                                  : decodeWindows1252(body, size);
        encodeForEditor(TextUnits{text}, result.bytes_, result.lineStarts_, seen);
    }
    result.lineBreak_ = seen.kind();
    return result;
}

void EditorText::loadFromFile(const QString &path)
{
    *this = fromFileBytes(readFileBytes(path));
}

void EditorText::clear()
{
    bytes_.clear();
    lineStarts_.clear();
}

QString EditorText::line(int64_t number) const
{
    if (number < 1 || number > count())
        return {};
    const int64_t start = lineStarts_.at(number - 1);
    const int64_t end = number < count() ? lineStarts_.at(number) - 2 : bytes_.size();
    return decodeUtf8Lenient(bytes_.constData() + start, end - start);
}

QStringList EditorText::lines() const
{
    QStringList result;
    result.reserve(count());
    for (int64_t n = 1; n <= count(); ++n)
        result.append(line(n));
    return result;
}

} // namespace corvane
