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
// one is a given ASCII character, and a run of plain ASCII bytes that can be
// copied as they are.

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
    int64_t plainRun(int64_t) const { return 0; }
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
    int64_t plainRun(int64_t end) const { return plainAsciiRun(data, at, std::min(end, size)); }
};

// Text without a mark that is not all valid UTF-8: Windows-1252.
struct Windows1252Source : EightBitSource {
    char32_t take() { return windows1252Unit(data[at++]); }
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

struct ByteCounter {
    int64_t size = 0;
    int64_t breaks = 0;
    void put(char32_t c) { size += utf8LengthOf(c); }
    void putPlain(const unsigned char *, int64_t n) { size += n; }
    void lineBreak()
    {
        size += 2;
        ++breaks;
    }
};

struct ByteWriter {
    char *out;
    LineStartIndex &lineStarts;
    int64_t at = 0;
    // The component's bytes of a character: UTF-8, and the same three bytes
    // for a lone surrogate.
    void put(char32_t c) { at += encodeUtf8(c, out + at); }
    void putPlain(const unsigned char *p, int64_t n)
    {
        std::memcpy(out + at, p, size_t(n));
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
        if (const int64_t run = in.plainRun(nextReport); run > 0) {
            out.putPlain(in.data + in.at, run);
            in.at += run;
            continue;
        }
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

// Runs `walk` with the source that the file's encoding calls for.
template <typename Walk> bool withSource(SaveEncoding encoding, bool markedUtf8, const char *data, int64_t size, Walk walk)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    switch (encoding) {
    case SaveEncoding::Utf16LE: return walk(Utf16Source<false>{p, size});
    case SaveEncoding::Utf16BE: return walk(Utf16Source<true>{p, size});
    default: break;
    }
    if (markedUtf8)
        return walk(Utf8KeepingBytesSource{{p, size}});
    return walk(Windows1252Source{{p, size}});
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
        if (crLfOnly_) {
            measure_.bytes = size;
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
    const bool whole = withSource(mark_.encoding, mark_.encoding == SaveEncoding::Utf8, body, size, [&](auto source) {
        return encodeForEditor(source, counter, seen_, measure_.holdsNul, goOn);
    });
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
            for (int64_t line = 0; line < lines; ++line)
                result.lineStarts_.append(indexed_.index.at(line) - mark);
            result.bytes_ = std::move(file_);
            result.bytes_.remove(0, mark);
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
    ByteWriter writer{result.bytes_.data(), result.lineStarts_};
    BreaksSeen seen;
    bool holdsNul = false;
    const GoOn goOn = [&](int64_t at) {
        steps.reached(at, size);
        return !steps.stopped();
    };
    withSource(mark_.encoding, mark_.encoding == SaveEncoding::Utf8, file_.constData() + mark_.markLength, size,
               [&](auto source) { return encodeForEditor(source, writer, seen, holdsNul, goOn); });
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
