/*
 * Indexes where the lines of a text start, then decodes or measures single lines from the raw
 * bytes on demand. Both ways of loading end in adopt, which replaces the whole state. Line numbers
 * count from 1 at firstLine_, and lineSpan turns one into the byte range that the reading methods
 * work on. Cutting off the beginning moves only firstLine_ and start_; the index and the bytes
 * stay as they are.
 */
#include "text/largetext.h"

#include "platform/filestream.h"
#include "text/linebreakscanner.h"

#include <algorithm>

namespace corvane {

namespace {

struct Walked {
    int64_t bytes;
    int64_t units;
};

// Walks UTF-8 bytes (each invalid byte one unit) until `maxUnits` units are
// passed or the bytes end; never stops inside a surrogate pair.
Walked walkUtf8(const unsigned char *p, int64_t length, int64_t maxUnits)
{
    int64_t at = 0;
    int64_t units = 0;
    while (units < maxUnits && at < length) {
        if (p[at] < 0x80) {
            ++at;
            ++units;
            continue;
        }
        const int n = utf8SequenceLength(p + at, length - at);
        const int unitsOfChar = n == 4 ? 2 : 1;
        // With maxUnits 3, two ASCII bytes and a four-byte character give two bytes and two units,
        // as the pair would make four.
        if (units + unitsOfChar > maxUnits)
            break; // inside a surrogate pair: count from the pair's start
        at += n == 0 ? 1 : n;
        units += unitsOfChar;
    }
    return {at, units};
}

} // namespace

bool LargeText::utf16() const
{
    return mark_.encoding == SaveEncoding::Utf16LE || mark_.encoding == SaveEncoding::Utf16BE;
}

void LargeText::loadFromFile(const QString &path)
{
    // The lines are found by reading the file through a small buffer; the
    // bytes themselves stay in the system's file cache, mapped, and only the
    // pages of the lines shown are touched.
    FileStream file = FileStream::openRead(path);
    IndexedText indexed = indexText([&file](char *buffer, int64_t count) { return file.read(buffer, count); });
    file.close();
    FileMapping mapping = FileMapping::openRead(path, indexed.size);
    // Read before the call, since the mapping is moved away there; adopt keeps this pointer, so it
    // has to stay valid through the move.
    const char *data = mapping.data();
    adopt(std::move(indexed), std::move(mapping), QByteArray(), data);
}

void LargeText::loadFromBytes(const QByteArray &bytes)
{
    int64_t at = 0;
    IndexedText indexed = indexText([&](char *buffer, int64_t count) {
        const int64_t n = std::min<int64_t>(count, bytes.size() - at);
        std::copy(bytes.constData() + at, bytes.constData() + at + n, buffer);
        at += n;
        return n;
    });
    // QByteArray shares its buffer when copied, so the copy kept in ownBytes_ holds alive the
    // bytes that data_ points to.
    adopt(std::move(indexed), FileMapping(), bytes, bytes.constData());
}

void LargeText::adopt(IndexedText indexed, FileMapping mapping, QByteArray bytes, const char *data)
{
    mapping_ = std::move(mapping);
    ownBytes_ = std::move(bytes);
    data_ = data;
    size_ = indexed.size;
    mark_ = indexed.mark;
    lineBreak_ = indexed.seen.kind();
    index_ = std::move(indexed.index);
    lineCount_ = index_.size();
    // Undoes any cut made in the text held before.
    firstLine_ = 0;
    start_ = 0;
}

void LargeText::clear()
{
    mapping_ = FileMapping();
    ownBytes_ = QByteArray();
    data_ = nullptr;
    size_ = 0;
    index_.clear();
    lineCount_ = 0;
    firstLine_ = 0;
    start_ = 0;
}

bool LargeText::textIsEmpty() const
{
    const int64_t lines = lineCount();
    if (lines == 0)
        return true;
    if (lines > 1)
        return false;
    // A single line without characters still counts as empty text.
    const Span s = lineSpan(1);
    return s.begin == s.end;
}

LargeText::Span LargeText::lineSpan(int64_t line) const
{
    const int64_t fileLine = firstLine_ + line - 1;
    const int64_t lineStart = index_.at(fileLine);
    // Only the first line can begin in the middle of a line of the file, where a cut left start_.
    const int64_t begin = line == 1 ? std::max(start_, lineStart) : lineStart;
    int64_t end = fileLine + 1 < lineCount_ ? index_.at(fileLine + 1) : size_;
    // Take the break off the end: an optional LF, CR and U+2028, in this order
    // from the back, never reaching into the line's text.
    const char *d = data_;
    if (utf16()) {
        // The last line runs to the end of the text and has no break to take off.
        if (fileLine + 1 < lineCount_) {
            const bool little = mark_.encoding == SaveEncoding::Utf16LE;
            auto unitBefore = [&](int64_t at) -> char16_t {
                const auto *u = reinterpret_cast<const unsigned char *>(d + at - 2);
                return little ? char16_t(u[0] | (u[1] << 8)) : char16_t((u[0] << 8) | u[1]);
            };
            if (end - 2 >= begin && unitBefore(end) == 0x0A)
                end -= 2;
            if (end - 2 >= begin && unitBefore(end) == 0x0D)
                end -= 2;
            if (end - 2 >= begin && unitBefore(end) == kLineSeparator)
                end -= 2;
        }
    } else if (fileLine + 1 < lineCount_) {
        if (end - 1 >= begin && d[end - 1] == '\n')
            --end;
        if (end - 1 >= begin && d[end - 1] == '\r')
            --end;
        if (end - 3 >= begin && d[end - 3] == '\xE2' && d[end - 2] == '\x80' && d[end - 1] == '\xA8')
            end -= 3;
    }
    return {begin, end};
}

int64_t LargeText::bytesOfUnits(Span span, int64_t units) const
{
    const int64_t length = span.end - span.begin;
    // Each unit is two bytes here, so no walk is needed; a count past the end of the line stops at
    // its end.
    if (utf16())
        return std::min(length, units * 2);
    return walkUtf8(reinterpret_cast<const unsigned char *>(data_ + span.begin), length, units).bytes;
}

QString LargeText::lineText(int64_t line, int64_t maxUnits) const
{
    Span s = lineSpan(line);
    // A negative maxUnits means the whole line.
    if (maxUnits >= 0) {
        // No unit takes more than three bytes (a four-byte character is two).
        const int64_t bytesNeeded = utf16() ? maxUnits * 2 : maxUnits * 3 + 3;
        // For two units of UTF-8 up to nine bytes are decoded. A character that this limit cuts
        // apart starts at byte 6 or later, after at least two whole units, so the truncation below
        // removes what is left of it.
        s.end = std::min(s.end, s.begin + bytesNeeded);
    }
    QString text = decodeText(data_ + s.begin, s.end - s.begin, mark_.encoding);
    if (maxUnits >= 0 && text.size() > maxUnits)
        text.truncate(maxUnits);
    return text;
}

int64_t LargeText::lineLength(int64_t line) const
{
    const Span s = lineSpan(line);
    const int64_t length = s.end - s.begin;
    // An odd last byte counts as a unit of its own: five bytes make three units.
    if (utf16())
        return (length + 1) / 2;
    return walkUtf8(reinterpret_cast<const unsigned char *>(data_ + s.begin), length, INT64_MAX).units;
}

int64_t LargeText::byteOffset(TextPosition position) const
{
    const int64_t lines = lineCount();
    if (lines == 0)
        return start_;
    const int64_t line = std::clamp<int64_t>(position.line, 1, lines);
    // Gives start_ rather than the indexed start of the line, so before any cut the offset is 0
    // wherever the index lets the first line begin.
    if (line == 1 && position.column <= 1)
        return start_;
    const Span s = lineSpan(line);
    return s.begin + bytesOfUnits(s, std::max<int64_t>(position.column - 1, 0));
}

void LargeText::cutBefore(TextPosition position)
{
    if (lineCount() == 0)
        return;
    const int64_t offset = byteOffset(position);
    firstLine_ += std::clamp<int64_t>(position.line, 1, lineCount()) - 1;
    start_ = offset;
}

// The two positions may come in either order. Breaks between lines come out as CR LF, whatever the
// text itself uses.
QString LargeText::textBetween(TextPosition a, TextPosition b) const
{
    const int64_t lines = lineCount();
    if (lines == 0)
        return {};
    const auto length = [this](int64_t line) { return lineLength(line); };
    const TextPosition from = applySelectionRule(std::min(a, b), lines, length, {});
    const TextPosition to = applySelectionRule(std::max(a, b), lines, length, {});
    if (from.line == to.line)
        return lineText(from.line).mid(from.column - 1, to.column - from.column);
    QString text = lineText(from.line).mid(from.column - 1);
    for (int64_t l = from.line + 1; l < to.line; ++l)
        text += QStringLiteral("\r\n") + lineText(l);
    // When the end is at column 1 the limit is 0, not negative, so nothing of that line is added
    // and the result ends with the break.
    text += QStringLiteral("\r\n") + lineText(to.line, to.column - 1);
    return text;
}

} // namespace corvane
