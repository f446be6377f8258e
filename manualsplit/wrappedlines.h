#pragma once
// The rows of a large text's lines wrapped at a width (textlayout.h). A row
// can only be placed after the rows before it, so the rows of a long line are
// laid out once, as far as they are asked for, and every 64th row's start is
// kept; any row is then found from the nearest kept one. A long line is laid
// out over its bytes where they allow it (valid UTF-8, Windows-1252): a row
// of characters one column wide each ends at its width, after its last
// blank, which the bytes show without decoding them. Short lines are laid out
// when asked.
#include "manualsplit/largetext.h"

#include <QString>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace corvane {

// One row of a wrapped line: its units [from, to) (from 0).
struct WrappedRow {
    int64_t from = 0;
    int64_t to = 0;
    bool lastOfLine = true;
    QString units;
};

class WrappedLines {
public:
    static constexpr int64_t kRowsPerNote = 64;

    explicit WrappedLines(const LargeText &text) : text_(text) {}

    // Forgets every layout; to be called when the text or the width changes.
    void reset(int64_t width);
    int64_t width() const { return width_; }

    // Up to `count` rows of a line from row `firstRow` on (fewer at the
    // line's end; none when the line has fewer rows).
    std::vector<WrappedRow> rows(int64_t line, int64_t firstRow, int64_t count);
    // The number of rows of a line (one for an empty line).
    int64_t rowCount(int64_t line);
    // The row that holds the unit at `unit` (from 0); a unit past the line's
    // end is in its last row.
    int64_t rowOf(int64_t line, int64_t unit);

private:
    // Where a row starts: bytes and units from the line's start; a row may
    // start between the two units of a character (after its first unit).
    struct RowStart {
        int64_t bytes = 0;
        int64_t units = 0;
        bool insideCharacter = false;
    };
    struct Layout {
        std::vector<RowStart> notes; // the start of rows 0, 64, 128, ...
        int64_t rows = -1;           // all rows of the line, once laid out to its end
    };
    // The start of the row after the one at `row`; false at the line's last row.
    bool nextRow(int64_t line, const LargeText::LineBytes &bytes, RowStart &row) const;
    // The units of a line from a row start, decoded from enough bytes for
    // `units` units (fewer at the line's end); `toLineEnd` tells which.
    QString unitsFrom(const LargeText::LineBytes &line, const RowStart &from, int64_t units, bool &toLineEnd) const;
    // The units of a line from a row start, enough for the starts of the
    // first `rows` rows there (fewer at the line's end), and those starts.
    QString rowsFrom(int64_t line, const LargeText::LineBytes &bytes, const RowStart &from, int64_t rows,
                     std::vector<int64_t> &starts, bool &toLineEnd) const;
    // The layout of a long line, laid out until it notes a row after `row`
    // and one starting after `unit`, or to the line's end.
    const Layout &layoutUntil(int64_t line, int64_t row, int64_t unit);
    // A line short enough to be laid out from its start whenever asked.
    bool isShort(int64_t line) const;
    // The starts of the first `maxRows` rows laid out in `units`, the units
    // of a line from `from` on (fewer rows when the units end), relative to
    // them.
    std::vector<int64_t> layOut(int64_t line, int64_t from, const QString &units, int64_t maxRows) const;

    const LargeText &text_;
    int64_t width_ = 1;
    std::unordered_map<int64_t, Layout> layouts_; // of long lines, by line
};

} // namespace corvane
