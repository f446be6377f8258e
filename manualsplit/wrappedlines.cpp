#include "manualsplit/wrappedlines.h"

#include "manualsplit/charactercells.h"
#include "manualsplit/textlayout.h"
#include "textcore/textencoding.h"
#include "textcore/utf8.h"

#include <algorithm>
#include <cstring>

namespace corvane {

namespace {

// Lines of at most this many units are laid out from their start each time.
constexpr int64_t kShortUnits = 16384;

bool isUtf16(SaveEncoding encoding) { return encoding == SaveEncoding::Utf16LE || encoding == SaveEncoding::Utf16BE; }

// Bytes enough for `units` units of the line's encoding.
int64_t bytesFor(const LargeText::LineBytes &line, int64_t units)
{
    if (isUtf16(line.encoding))
        return units * 2;
    return line.oneUnitPerByte ? units : units * 3 + 3;
}

// Valid UTF-8 or one unit per byte, from a character's start, every
// character one column wide but tabs: where the row that begins there ends,
// laid out character by character (the same rule as nextRowStart); false when
// the rest fits.
struct RowEnd {
    int64_t bytes;
    int64_t units;
};
bool rowEndByCharacters(const unsigned char *data, int64_t size, int64_t from, int64_t width, bool utf8,
                        RowEnd &end)
{
    int64_t column = 0;
    int64_t units = 0;
    RowEnd afterBlank{-1, 0};
    for (int64_t at = from; at < size; ++at) {
        const unsigned char c = data[at];
        if (utf8 && isUtf8Continuation(c))
            continue; // inside the character before
        const int64_t w = c == '\t' ? kTabWidth - column % kTabWidth : 1;
        if (column + w > width && at > from) {
            end = afterBlank.bytes > from ? afterBlank : RowEnd{at, units};
            return true;
        }
        column += w;
        ++units;
        if (c == ' ' || c == '\t')
            afterBlank = {at + 1, units};
    }
    return false;
}

} // namespace

void WrappedLines::reset(int64_t width)
{
    width_ = std::max<int64_t>(width, 1);
    layouts_.clear();
}

bool WrappedLines::isShort(int64_t line) const
{
    return text_.lineLengthUpTo(line, kShortUnits + 1) <= kShortUnits;
}

std::vector<int64_t> WrappedLines::layOut(int64_t line, int64_t from, const QString &units, int64_t maxRows) const
{
    // A start is certain as soon as it is found: a row ends only where a unit
    // did not fit.
    const CellStarts cells = text_.cellsOf(line, from, units);
    std::vector<int64_t> starts{0};
    while (int64_t(starts.size()) < maxRows) {
        const int64_t next = nextRowStart(units, cells, starts.back(), width_);
        if (next >= units.size())
            break;
        starts.push_back(next);
    }
    return starts;
}

QString WrappedLines::rowsFrom(int64_t line, const LargeText::LineBytes &bytes, const RowStart &from, int64_t rows,
                               std::vector<int64_t> &starts, bool &toLineEnd) const
{
    // A row holds a unit per column, and more where units are drawn in the
    // cell before them: more units are decoded until the rows are known.
    for (int64_t units = rows * width_ + 1;; units *= 2) {
        QString text = unitsFrom(bytes, from, units, toLineEnd);
        starts = layOut(line, from.units, text, rows);
        if (int64_t(starts.size()) >= rows || toLineEnd)
            return text;
    }
}

QString WrappedLines::unitsFrom(const LargeText::LineBytes &line, const RowStart &from, int64_t units,
                                bool &toLineEnd) const
{
    const int64_t skip = from.insideCharacter ? 1 : 0;
    const int64_t size = std::min(line.size - from.bytes, bytesFor(line, units + skip));
    toLineEnd = from.bytes + size == line.size;
    QString text = decodeText(reinterpret_cast<const char *>(line.data + from.bytes), size, line.encoding,
                              line.codePage);
    text.remove(0, skip);
    if (text.size() > units)
        text.truncate(units);
    return text;
}

bool WrappedLines::nextRow(int64_t lineNumber, const LargeText::LineBytes &line, RowStart &row) const
{
    const unsigned char *data = line.data;
    const int64_t from = row.bytes;
    if ((line.validUtf8 || line.oneUnitPerByte) && !row.insideCharacter) {
        // The first character that would not fit if every one took a column.
        const CharacterWalk walk = line.oneUnitPerByte
                                       ? CharacterWalk{std::min(line.size, from + width_), false}
                                       : afterValidUtf8Characters(data, line.size, from, width_);
        // Every character of the row and the one after it one column wide
        // (tabs aside), and none drawn in the cell before it.
        bool tabs = false;
        bool oneColumn = true;
        if (line.oneUnitPerByte || walk.ascii) {
            tabs = std::memchr(data + from, '\t', size_t(walk.at - from)) != nullptr;
            bool tabAfter = false; // the character after the row: not a tab
            if (walk.ascii && walk.at < line.size && data[walk.at] >= 0x80)
                oneColumn = oneColumnEach(data, walk.at, walk.at + 1, tabAfter);
        } else {
            oneColumn = oneColumnEach(data, from, std::min(line.size, walk.at + 1), tabs);
        }
        if (oneColumn && !tabs) {
            if (walk.at >= line.size)
                return false; // the rest fits
            // The row ends after its last blank, if it has one.
            int64_t next = walk.at;
            while (next > from && data[next - 1] != ' ')
                --next;
            if (next == from)
                next = walk.at;
            // The characters after that blank are the row's last ones.
            const int64_t movedOn = line.oneUnitPerByte ? walk.at - next : countValidUtf8Units(data + next, walk.at - next);
            row.units += width_ - movedOn;
            row.bytes = next;
            return true;
        }
        if (oneColumn) {
            // A row with a tab: character by character.
            RowEnd end{0, 0};
            if (!rowEndByCharacters(data, line.size, from, width_, !line.oneUnitPerByte, end))
                return false; // the rest fits
            row.units += end.units;
            row.bytes = end.bytes;
            return true;
        }
    }
    // Wide characters, characters of two units, combining marks, or bytes
    // that do not tell: the row's units decoded and laid out, then their bytes
    // counted.
    bool toLineEnd = false;
    std::vector<int64_t> starts;
    const QString units = rowsFrom(lineNumber, line, row, 2, starts, toLineEnd);
    if (starts.size() < 2)
        return false; // the units end in this row: they reach the line's end
    const int64_t next = starts[1];
    const int64_t skip = row.insideCharacter ? 1 : 0;
    row.units += next;
    if (isUtf16(line.encoding)) {
        row.bytes += (next + skip) * 2;
    } else if (line.oneUnitPerByte) {
        row.bytes += next;
    } else {
        const UnitSpot spot = walkUtf8Units(data + from, line.size - from, {}, next + skip);
        row.bytes += spot.bytes;
        row.insideCharacter = spot.units < next + skip;
        return true;
    }
    row.insideCharacter = false;
    return true;
}

const WrappedLines::Layout &WrappedLines::layoutUntil(int64_t line, int64_t row, int64_t unit)
{
    Layout &layout = layouts_[line];
    if (layout.notes.empty())
        layout.notes.push_back({});
    if (layout.rows >= 0)
        return layout;
    const LargeText::LineBytes bytes = text_.lineBytes(line);
    while (int64_t(layout.notes.size()) - 1 < row / kRowsPerNote || layout.notes.back().units <= unit) {
        RowStart start = layout.notes.back();
        const int64_t firstRow = (int64_t(layout.notes.size()) - 1) * kRowsPerNote;
        for (int64_t r = 1; r <= kRowsPerNote; ++r) {
            if (!nextRow(line, bytes, start)) {
                layout.rows = firstRow + r;
                return layout;
            }
        }
        layout.notes.push_back(start);
    }
    return layout;
}

std::vector<WrappedRow> WrappedLines::rows(int64_t line, int64_t firstRow, int64_t count)
{
    std::vector<WrappedRow> result;
    if (count <= 0 || firstRow < 0)
        return result;
    int64_t from = 0; // the unit the laid out rows start at
    int64_t skip = firstRow;
    QString units;
    std::vector<int64_t> starts;
    bool toLineEnd = true;
    if (isShort(line)) {
        units = text_.lineText(line);
    } else {
        const Layout &layout = layoutUntil(line, firstRow, -1);
        if (layout.rows >= 0 && firstRow >= layout.rows)
            return result;
        const RowStart &note = layout.notes[size_t(firstRow / kRowsPerNote)];
        from = note.units;
        skip = firstRow % kRowsPerNote;
        // Enough units for every row wanted and the start of the one after.
        units = rowsFrom(line, text_.lineBytes(line), note, skip + count + 1, starts, toLineEnd);
    }
    if (starts.empty())
        starts = layOut(line, 0, units, skip + count + 1);
    for (int64_t r = skip; r < int64_t(starts.size()) && r < skip + count; ++r) {
        WrappedRow row;
        const bool last = r + 1 == int64_t(starts.size());
        const int64_t end = last ? units.size() : starts[size_t(r) + 1];
        row.from = from + starts[size_t(r)];
        row.to = from + end;
        row.lastOfLine = last && toLineEnd;
        row.units = units.mid(starts[size_t(r)], end - starts[size_t(r)]);
        result.push_back(std::move(row));
    }
    return result;
}

int64_t WrappedLines::rowCount(int64_t line)
{
    if (isShort(line))
        return int64_t(layOut(line, 0, text_.lineText(line), INT64_MAX).size());
    return layoutUntil(line, INT64_MAX, -1).rows;
}

int64_t WrappedLines::rowOf(int64_t line, int64_t unit)
{
    if (isShort(line))
        return rowOfUnit(layOut(line, 0, text_.lineText(line), INT64_MAX), unit);
    const Layout &layout = layoutUntil(line, -1, unit);
    const auto after = std::upper_bound(layout.notes.begin(), layout.notes.end(), unit,
                                        [](int64_t u, const RowStart &note) { return u < note.units; });
    const int64_t note = std::max<int64_t>(int64_t(after - layout.notes.begin()) - 1, 0);
    const RowStart &from = layout.notes[size_t(note)];
    bool toLineEnd = false;
    std::vector<int64_t> starts;
    rowsFrom(line, text_.lineBytes(line), from, kRowsPerNote + 1, starts, toLineEnd);
    return note * kRowsPerNote + rowOfUnit(starts, unit - from.units);
}

} // namespace corvane
