#include "manualjoin/editortext.h"

#include "manualjoin/editorencoding.h"
#include "textcore/ansicodepage.h"
#include "textcore/textencoding.h"
#include "textcore/utf8.h"

#include <QtEndian>
#include <cstring>
#include <functional>

namespace corvane {

namespace {

// How often a step tells how far it is and looks whether to stop.
constexpr int64_t kReportEvery = int64_t(1) << 20;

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
    char16_t unit = 0;
    if (end - start >= 3 && utf8SequenceLength(p + end - 3, 3) == 3 && decodeUtf8Sequence(p + end - 3, 3, &unit) == 1
        && unit == kLineSeparator)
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

// ---- Text decoded character by character ----

constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;

uint64_t hasByte(uint64_t word, unsigned char byte)
{
    const uint64_t x = word ^ (kOnes * byte);
    return (x - kOnes) & ~x & kHighBits;
}

// Bytes of 8-bit text from `at` that are ASCII but for CR, LF and NUL, which
// every 8-bit decoding here takes as they are.
int64_t plainAsciiRun(const unsigned char *p, int64_t at, int64_t end)
{
    const int64_t from = at;
    while (end - at >= 8) {
        uint64_t word;
        std::memcpy(&word, p + at, 8);
        if ((word & kHighBits) || hasByte(word, '\r') || hasByte(word, '\n') || hasByte(word, 0))
            break;
        at += 8;
    }
    while (at < end && p[at] < 0x80 && p[at] != '\r' && p[at] != '\n' && p[at] != 0)
        ++at;
    return at - from;
}

// The sources of characters: where they are in the file's bytes, the next
// character (a lone surrogate is a character of its own), whether the next
// one is a given ASCII character, and a run of plain ASCII (but for CR, LF
// and NUL) put out at once.

// UTF-16 text after its mark, read in place; an odd last byte is one U+FFFD,
// as decoding makes it.
template <bool bigEndian> struct Utf16Source {
    const unsigned char *data;
    int64_t size;
    int64_t at = 0;

    bool atEnd() const { return at >= size; }
    char16_t unitAt(int64_t i) const
    {
        if (i + 1 >= size)
            return 0xFFFD;
        return bigEndian ? qFromBigEndian<char16_t>(data + i) : qFromLittleEndian<char16_t>(data + i);
    }
    bool nextIs(char c) const { return at < size && unitAt(at) == char16_t(c); }
    // Each unit of the run is one byte in the editor.
    template <typename Out> bool putPlainRun(Out &out, int64_t end)
    {
        const int64_t from = at;
        const int64_t last = std::min(end, size - 1);
        while (at < last) {
            const char16_t u = unitAt(at);
            if (u >= 0x80 || u == u'\r' || u == u'\n' || u == 0)
                break;
            at += 2;
        }
        out.putAsciiUnits(data + from + (bigEndian ? 1 : 0), (at - from) / 2);
        return at > from;
    }
    char32_t take()
    {
        const char16_t u = unitAt(at);
        at = std::min(at + 2, size);
        if (QChar::isHighSurrogate(u) && at < size && QChar::isLowSurrogate(unitAt(at))) {
            const char16_t low = unitAt(at);
            at += 2;
            return QChar::surrogateToUcs4(u, low);
        }
        return u;
    }
};

// 8-bit text read in place.
struct EightBitSource {
    const unsigned char *data;
    int64_t size;
    int64_t at = 0;

    bool atEnd() const { return at >= size; }
    bool nextIs(char c) const { return at < size && data[at] == static_cast<unsigned char>(c); }
    template <typename Out> bool putPlainRun(Out &out, int64_t end)
    {
        const int64_t run = plainAsciiRun(data, at, std::min(end, size));
        out.putPlain(data + at, run);
        at += run;
        return run > 0;
    }
};

// UTF-8 after a mark that is not all valid: each byte that starts no valid
// sequence is its Windows-1252 character.
struct Utf8KeepingBytesSource : EightBitSource {
    char32_t take()
    {
        const int n = utf8SequenceLength(data + at, size - at);
        if (n == 0)
            return windows1252Unit(data[at++]);
        if (n == 1)
            return data[at++];
        char16_t units[2];
        const int count = decodeUtf8Sequence(data + at, n, units);
        at += n;
        return count == 2 ? QChar::surrogateToUcs4(units[0], units[1]) : char32_t(units[0]);
    }
};

// The bytes of a character in the editor, first in the lowest byte, and
// how many.
struct EditorCharacter {
    uint32_t bytes;
    uint32_t length;
};

struct ByteCounter {
    int64_t size = 0;
    int64_t breaks = 0;
    void put(char32_t c) { size += utf8LengthOf(c); }
    void put(EditorCharacter c) { size += c.length; }
    void putPlain(const unsigned char *, int64_t n) { size += n; }
    void putAsciiUnits(const unsigned char *, int64_t n) { size += n; }
    void lineBreak()
    {
        size += 2;
        ++breaks;
    }
};

struct ByteWriter {
    char *out;
    int64_t size;
    LineStartIndex &lineStarts;
    int64_t at = 0;
    // The component's bytes of a character: UTF-8, and the same three bytes
    // for a lone surrogate.
    void put(char32_t c) { at += encodeUtf8(c, out + at); }
    void put(EditorCharacter c)
    {
        // All four bytes where there is room, which spares a branch.
        std::memcpy(out + at, &c.bytes, size - at >= 4 ? 4 : c.length);
        at += c.length;
    }
    void putPlain(const unsigned char *p, int64_t n)
    {
        std::memcpy(out + at, p, size_t(n));
        at += n;
    }
    // `n` units of ASCII whose low bytes are every other byte from p.
    void putAsciiUnits(const unsigned char *p, int64_t n)
    {
        for (int64_t i = 0; i < n; ++i)
            out[at + i] = char(p[2 * i]);
        at += n;
    }
    void lineBreak()
    {
        out[at++] = '\r';
        out[at++] = '\n';
        lineStarts.append(at);
    }
};

// Tells how far a walk is (the bytes passed); false asks it to stop.
using GoOn = std::function<bool(int64_t bytes)>;

// Walks the characters and hands `out` each one, and one CR LF for each
// break of the reading rule, so the same walk counts the bytes and then
// writes them. False when asked to stop.
template <typename Source, typename Out>
bool encodeForEditor(Source in, Out &out, BreaksSeen &seen, bool &holdsNul, const GoOn &goOn)
{
    int64_t nextReport = 0;
    while (!in.atEnd()) {
        if (in.at >= nextReport) {
            if (!goOn(in.at))
                return false;
            nextReport = in.at + kReportEvery;
        }
        if (in.putPlainRun(out, nextReport))
            continue;
        const char32_t c = in.take();
        if (c == u'\r') {
            const bool lf = in.nextIs('\n');
            if (lf)
                in.take();
            seen.cr = true;
            seen.lf |= lf;
            out.lineBreak();
        } else if (c == u'\n') {
            seen.lf = true;
            out.lineBreak();
        } else if (c == kLineSeparator) {
            seen.lineSeparator = true;
            if (in.nextIs('\r')) {
                in.take();
                seen.cr = true;
            }
            if (in.nextIs('\n')) {
                in.take();
                seen.lf = true;
            }
            out.lineBreak();
        } else {
            holdsNul |= c == 0;
            out.put(c);
        }
    }
    return goOn(in.at);
}

// Windows-1252 text, where each byte is one character: the editor's bytes
// of each byte's character come from a table.
struct Windows1252Table {
    EditorCharacter of[256];
};

const Windows1252Table &windows1252Table()
{
    static const Windows1252Table table = [] {
        Windows1252Table t{};
        for (int byte = 0; byte < 256; ++byte) {
            char bytes[4] = {};
            t.of[byte].length = uint32_t(encodeUtf8(windows1252Unit(static_cast<unsigned char>(byte)), bytes));
            std::memcpy(&t.of[byte].bytes, bytes, 4);
        }
        return t;
    }();
    return table;
}

// The walk of encodeForEditor for Windows-1252, a byte at a time.
template <typename Out>
bool encodeWindows1252ForEditor(const unsigned char *p, int64_t size, Out &out, BreaksSeen &seen, bool &holdsNul,
                                const GoOn &goOn)
{
    const Windows1252Table &table = windows1252Table();
    bool nul = false;
    for (int64_t at = 0; at < size;) {
        if (!goOn(at))
            return false;
        for (const int64_t end = std::min(size, at + kReportEvery); at < end;) {
            const unsigned char byte = p[at++];
            if (byte == '\r') {
                const bool lf = at < size && p[at] == '\n';
                at += lf;
                seen.cr = true;
                seen.lf |= lf;
                out.lineBreak();
            } else if (byte == '\n') {
                seen.lf = true;
                out.lineBreak();
            } else {
                nul |= byte == 0;
                out.put(table.of[byte]);
            }
        }
    }
    holdsNul |= nul;
    return goOn(size);
}

// Walks the text in the file's encoding with encodeForEditor.
template <typename Out>
bool encodeTextForEditor(SaveEncoding encoding, bool markedUtf8, const char *data, int64_t size, Out &out,
                         BreaksSeen &seen, bool &holdsNul, const GoOn &goOn)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    switch (encoding) {
    case SaveEncoding::Utf16LE: return encodeForEditor(Utf16Source<false>{p, size}, out, seen, holdsNul, goOn);
    case SaveEncoding::Utf16BE: return encodeForEditor(Utf16Source<true>{p, size}, out, seen, holdsNul, goOn);
    default: break;
    }
    if (markedUtf8)
        return encodeForEditor(Utf8KeepingBytesSource{{p, size}}, out, seen, holdsNul, goOn);
    return encodeWindows1252ForEditor(p, size, out, seen, holdsNul, goOn);
}

} // namespace

EditorTextReader::EditorTextReader(QByteArray fileBytes) : file_(std::move(fileBytes))
{
    mark_ = detectEncoding(file_.constData(), file_.size());
}

EditorTextReader::Measure EditorTextReader::measure(const ReadingSteps &steps)
{
    const char *body = file_.constData() + mark_.markLength;
    const int64_t size = file_.size() - mark_.markLength;
    const bool eightBit = mark_.encoding == SaveEncoding::Utf8 || mark_.encoding == SaveEncoding::Ansi;
    // Text that is not valid UTF-8 is walked twice, the reading pass first.
    if (eightBit) {
        indexed_ = indexBytes(file_.constData(), file_.size());
        steps.reached(1, indexed_.validUtf8 ? 1 : 2);
    }
    measure_ = {};
    seen_ = {};
    if (indexed_.validUtf8) {
        // Valid UTF-8 is already the component's form but for its breaks.
        const auto *file = reinterpret_cast<const unsigned char *>(file_.constData());
        const int64_t lines = indexed_.index.size();
        seen_ = indexed_.seen;
        crLfOnly_ = breaksAreCrLf(file, indexed_);
        measure_.lines = lines;
        measure_.holdsNul = std::memchr(body, 0, size_t(size)) != nullptr;
        measure_.fileBytesAreText = crLfOnly_;
        // Every break one LF, or every one a lone CR: each becomes CR LF.
        oneByteBreak_ = seen_.lineSeparator || seen_.lf == seen_.cr ? 0 : seen_.lf ? '\n' : '\r';
        if (crLfOnly_) {
            measure_.bytes = size;
        } else if (oneByteBreak_) {
            measure_.bytes = size + std::max<int64_t>(lines - 1, 0);
        } else {
            int64_t total = 2 * std::max<int64_t>(lines - 1, 0);
            for (int64_t line = 0; line < lines; ++line) {
                const int64_t start = indexed_.index.at(line);
                const int64_t end =
                    line + 1 == lines ? file_.size() : textEnd(file, start, indexed_.index.at(line + 1));
                total += end - start;
            }
            measure_.bytes = total;
        }
        return measure_;
    }
    indexed_ = {}; // its lines are of no use here
    ByteCounter counter;
    const GoOn goOn = [&](int64_t at) {
        steps.reached(eightBit ? size + at : at, eightBit ? 2 * size : size);
        return !steps.stopped();
    };
    const bool whole = encodeTextForEditor(mark_.encoding, mark_.encoding == SaveEncoding::Utf8, body, size, counter,
                                           seen_, measure_.holdsNul, goOn);
    if (whole) {
        measure_.bytes = counter.size;
        measure_.lines = size > 0 ? counter.breaks + 1 : 0;
    }
    return measure_;
}

EditorText EditorTextReader::make(const ReadingSteps &steps)
{
    EditorText result;
    result.encoding_ = mark_.encoding;
    result.lineBreak_ = seen_.kind();
    const int64_t size = file_.size() - mark_.markLength;
    if (indexed_.validUtf8) {
        const int64_t lines = indexed_.index.size();
        const int mark = mark_.markLength;
        if (crLfOnly_) {
            // The file's own bytes are the text: the mark goes in place.
            if (mark == 0) {
                result.lineStarts_ = std::move(indexed_.index);
            } else {
                for (int64_t line = 0; line < lines; ++line)
                    result.lineStarts_.append(indexed_.index.at(line) - mark);
            }
            result.bytes_ = std::move(file_);
            result.bytes_.remove(0, mark);
        } else if (oneByteBreak_) {
            // From break to break, each break made CR LF.
            result.bytes_.resize(measure_.bytes);
            char *out = result.bytes_.data();
            int64_t at = 0;
            const char *in = file_.constData() + mark;
            const char *const end = file_.constData() + file_.size();
            if (lines > 0)
                result.lineStarts_.append(0);
            for (;;) {
                const auto *hit = static_cast<const char *>(std::memchr(in, oneByteBreak_, size_t(end - in)));
                const char *const stop = hit ? hit : end;
                std::memcpy(out + at, in, size_t(stop - in));
                at += stop - in;
                if (!hit)
                    break;
                out[at++] = '\r';
                out[at++] = '\n';
                result.lineStarts_.append(at);
                in = hit + 1;
            }
            file_ = QByteArray();
        } else {
            const auto *file = reinterpret_cast<const unsigned char *>(file_.constData());
            result.bytes_.resize(measure_.bytes);
            char *out = result.bytes_.data();
            int64_t at = 0;
            for (int64_t line = 0; line < lines; ++line) {
                if (line > 0) {
                    out[at++] = '\r';
                    out[at++] = '\n';
                }
                result.lineStarts_.append(at);
                const int64_t start = indexed_.index.at(line);
                const int64_t end = line + 1 == lines ? file_.size() : textEnd(file, start, indexed_.index.at(line + 1));
                std::memcpy(out + at, file + start, size_t(end - start));
                at += end - start;
            }
            file_ = QByteArray();
        }
        steps.reached(1, 1);
        return result;
    }
    result.bytes_.resize(measure_.bytes);
    if (size > 0)
        result.lineStarts_.append(0);
    ByteWriter writer{result.bytes_.data(), result.bytes_.size(), result.lineStarts_};
    BreaksSeen seen;
    bool holdsNul = false;
    const GoOn goOn = [&](int64_t at) {
        steps.reached(at, size);
        return !steps.stopped();
    };
    encodeTextForEditor(mark_.encoding, mark_.encoding == SaveEncoding::Utf8, file_.constData() + mark_.markLength,
                        size, writer, seen, holdsNul, goOn);
    file_ = QByteArray();
    return result;
}

EditorText EditorText::fromFileBytes(QByteArray fileBytes)
{
    EditorTextReader reader(std::move(fileBytes));
    reader.measure();
    return reader.make();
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
    return decodeEditorBytes(bytes_.constData() + start, end - start);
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
