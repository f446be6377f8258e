#include "manualjoin/editortext.h"

#include "textcore/ansicodepage.h"
#include "textcore/linebreakscanner.h"
#include "textcore/textencoding.h"
#include "textcore/utf8.h"

#include <QtEndian>
#include <cstring>

namespace corvane {

namespace {

// ---- Valid UTF-8 text, indexed by the reading pass ----

// Where the text of a line ends: before the break (U+2028? CR? LF?) that
// ends its span from `start` to the next line's start.
int64_t textEnd(const unsigned char *p, int64_t start, int64_t next)
{
    int64_t end = next;
    if (end > start && p[end - 1] == '\n')
        --end;
    if (end > start && p[end - 1] == '\r')
        --end;
    if (end - start >= 3 && p[end - 3] == 0xE2 && p[end - 2] == 0x80 && p[end - 1] == 0xA8)
        end -= 3;
    return end;
}

// Every break is CR LF exactly: the file's bytes are then the text.
bool breaksAreCrLf(const unsigned char *p, const IndexedText &indexed)
{
    if (indexed.seen.lineSeparator)
        return false;
    for (int64_t line = 1; line < indexed.index.size(); ++line) {
        const int64_t start = indexed.index.at(line);
        if (start - 2 < indexed.mark.markLength || p[start - 2] != '\r' || p[start - 1] != '\n')
            return false;
    }
    return true;
}

// ---- Text in UTF-16 units: UTF-16 files, and decoded 8-bit text ----

void note(BreaksSeen &seen, bool separator, bool cr, bool lf)
{
    seen.lineSeparator |= separator;
    seen.cr |= cr;
    seen.lf |= lf;
}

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
    const IndexedText indexed = eightBit ? indexBytes(fileBytes.constData(), fileBytes.size()) : IndexedText{};
    if (indexed.validUtf8) {
        // Valid UTF-8 is already the component's form but for its breaks:
        // where all of them are CR LF, the file's own bytes are the text.
        const auto *file = reinterpret_cast<const unsigned char *>(fileBytes.constData());
        const int64_t lines = indexed.index.size();
        seen = indexed.seen;
        if (breaksAreCrLf(file, indexed)) {
            result.bytes_ = mark.markLength == 0 ? fileBytes : QByteArray(body, size);
            for (int64_t line = 0; line < lines; ++line)
                result.lineStarts_.append(indexed.index.at(line) - mark.markLength);
        } else {
            // Each line's text, then CR LF before the next one.
            auto textOf = [&](int64_t line) {
                const int64_t start = indexed.index.at(line);
                if (line + 1 == lines)
                    return std::pair{start, int64_t(fileBytes.size())};
                return std::pair{start, textEnd(file, start, indexed.index.at(line + 1))};
            };
            int64_t total = 2 * (lines - 1);
            for (int64_t line = 0; line < lines; ++line) {
                const auto [start, end] = textOf(line);
                total += end - start;
            }
            result.bytes_.resize(total);
            char *out = result.bytes_.data();
            int64_t at = 0;
            for (int64_t line = 0; line < lines; ++line) {
                if (line > 0) {
                    out[at++] = '\r';
                    out[at++] = '\n';
                }
                result.lineStarts_.append(at);
                const auto [start, end] = textOf(line);
                std::memcpy(out + at, file + start, size_t(end - start));
                at += end - start;
            }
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
