#include "text/wrappedlines.h"

#include "text/textlayout.h"

#include <algorithm>

namespace corvane {

namespace {

// Lines of at most this many units are laid out from their start each time.
constexpr int64_t kShortUnits = 16384;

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

std::vector<int64_t> WrappedLines::layOut(const QString &units, int64_t maxRows) const
{
    // A start is certain as soon as it is found: a row ends only where a unit
    // did not fit.
    std::vector<int64_t> starts{0};
    while (int64_t(starts.size()) < maxRows) {
        const int64_t next = nextRowStart(units, starts.back(), width_);
        if (next >= units.size())
            break;
        starts.push_back(next);
    }
    return starts;
}

const WrappedLines::Layout &WrappedLines::layoutUntil(int64_t line, int64_t row, int64_t unit)
{
    Layout &layout = layouts_[line];
    if (layout.notes.empty())
        layout.notes.push_back(0);
    // Each piece read holds the rows up to the next note and then some, so
    // every round notes at least one more row.
    const int64_t pieceUnits = std::max<int64_t>(int64_t(1) << 16, (kRowsPerNote + 2) * width_);
    while (layout.rows < 0 && (int64_t(layout.notes.size()) - 1 < row / kRowsPerNote || layout.notes.back() <= unit)) {
        const int64_t from = layout.notes.back();
        int64_t rowAt = (int64_t(layout.notes.size()) - 1) * kRowsPerNote;
        const QString units = text_.lineUnits(line, from, pieceUnits);
        const bool toLineEnd = units.size() < pieceUnits;
        // Rows are found one after the other; a start is certain as soon as
        // it is found, since a row ends only where a unit did not fit.
        for (int64_t start = 0;;) {
            const int64_t next = nextRowStart(units, start, width_);
            if (next >= units.size()) {
                if (toLineEnd)
                    layout.rows = rowAt + 1;
                break;
            }
            start = next;
            if (++rowAt % kRowsPerNote == 0)
                layout.notes.push_back(from + start);
        }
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
    bool toLineEnd = true;
    if (isShort(line)) {
        units = text_.lineText(line);
    } else {
        const Layout &layout = layoutUntil(line, firstRow, -1);
        if (layout.rows >= 0 && firstRow >= layout.rows)
            return result;
        const int64_t note = firstRow / kRowsPerNote;
        from = layout.notes[size_t(note)];
        skip = firstRow - note * kRowsPerNote;
        // Enough units for every row wanted and the start of the one after.
        const int64_t wanted = (skip + count + 1) * width_ + 1;
        units = text_.lineUnits(line, from, wanted);
        toLineEnd = units.size() < wanted;
    }
    const std::vector<int64_t> starts = layOut(units, skip + count + 1);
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
        return int64_t(layOut(text_.lineText(line), INT64_MAX).size());
    return layoutUntil(line, INT64_MAX, -1).rows;
}

int64_t WrappedLines::rowOf(int64_t line, int64_t unit)
{
    if (isShort(line))
        return rowOfUnit(layOut(text_.lineText(line), INT64_MAX), unit);
    const Layout &layout = layoutUntil(line, -1, unit);
    const auto after = std::upper_bound(layout.notes.begin(), layout.notes.end(), unit);
    const int64_t note = std::max<int64_t>(int64_t(after - layout.notes.begin()) - 1, 0);
    const int64_t from = layout.notes[size_t(note)];
    const int64_t wanted = (kRowsPerNote + 1) * width_ + 1;
    const QString units = text_.lineUnits(line, from, wanted);
    const std::vector<int64_t> starts = layOut(units, kRowsPerNote + 1);
    return note * kRowsPerNote + rowOfUnit(starts, unit - from);
}

} // namespace corvane
