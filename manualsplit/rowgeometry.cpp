/*
 * Turns the scroll state, the window's size in pixels and the text into rows on screen, and pixels
 * back into positions. The rows built by visibleRows() serve both pointOf() and positionAt(), so a
 * caret and a click agree on where a unit stands. layOut() gives a row its columns and perhaps a
 * shape, and xInRow() reads whichever applies. The scrolling methods leave scroll_ alone and
 * return a new ScrollState for the caller to keep. Units and sub-rows count from 0, lines and
 * caret columns from 1, hence the steps of one between them.
 */
#include "manualsplit/rowgeometry.h"

#include "manualsplit/textlayout.h"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

constexpr int kTextMargin = 3;

} // namespace

// Stops at the first strong right-to-left character or right-to-left embedding, override or
// isolate. Arabic digits have a direction class of their own and do not count; empty text gives
// false.
bool holdsRightToLeft(QStringView units)
{
    for (qsizetype i = 0; i < units.size(); ++i) {
        const char16_t u = units[i].unicode();
        if (u < 0x0590)
            continue; // below Hebrew every character runs left to right or takes its neighbours' way
        // Past U+FFFF a character takes two units, and only both together tell its direction. The
        // second is stepped over by the ++i below; a lone half is looked up as it is.
        const bool pair = QChar::isHighSurrogate(u) && i + 1 < units.size() && units[i + 1].isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(u, units[++i].unicode()) : u;
        switch (QChar::direction(c)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
            return true;
        default:
            break;
        }
    }
    return false;
}

// ---- The window ----

int RowGeometry::gutterWidth() const
{
    // With columns of 8 pixels, 50 lines have two digits, raised to three, so the gutter is (3 +
    // 2) * 8 = 40 pixels; 12345 lines give (5 + 2) * 8 = 56.
    int digits = 1;
    for (int64_t n = std::max<int64_t>(text_.lineCount(), 1); n >= 10; n /= 10)
        ++digits;
    return (std::max(digits, 3) + 2) * metrics_.charWidth;
}

int RowGeometry::textLeft() const { return gutterWidth() + kTextMargin; }

int RowGeometry::rowLeft() const
{
    // May be negative: with textLeft() at 43, columns of 8 pixels and 10 of them scrolled out, the
    // row starts at 43 - 80 = -37. A left column still in the scroll state is ignored under word
    // wrap.
    return textLeft() - int((wordWrap_ ? 0 : scroll_.leftColumn) * metrics_.charWidth);
}

int RowGeometry::linesInWindow() const { return std::max(1, metrics_.viewport.height() / metrics_.lineHeight); }

// One more than fits whole: a height of 100 with rows of 16 gives 6 whole rows and 7 drawn.
int RowGeometry::rowsInWindow() const { return metrics_.viewport.height() / metrics_.lineHeight + 1; }

int RowGeometry::columnsInWindow() const
{
    return std::max(1, (metrics_.viewport.width() - textLeft()) / metrics_.charWidth);
}

int64_t RowGeometry::maxTopLine() const
{
    // How many rows the last lines take is not known without wrapping them, so here any line may
    // be the top one.
    if (wordWrap_)
        return std::max<int64_t>(text_.lineCount(), 1);
    return std::max<int64_t>(text_.lineCount() - linesInWindow() + 1, 1);
}

int64_t RowGeometry::maxLeftColumn() const
{
    // At this limit the last whole column in sight is display column kScrollWidth.
    return wordWrap_ ? 0 : std::max<int64_t>(0, kScrollWidth + 1 - columnsInWindow());
}

WrappedLines &RowGeometry::wrapped() const
{
    // The wrapped lines belong to the caller and may have been laid out for another width. Going
    // through here before each use keeps row numbers in step with the present window.
    if (wrapped_.width() != columnsInWindow())
        wrapped_.reset(columnsInWindow());
    return wrapped_;
}

// ---- Rows and positions ----

std::vector<ScreenRow> RowGeometry::visibleRows() const
{
    std::vector<ScreenRow> rows;
    const int wanted = rowsInWindow();
    const int64_t width = columnsInWindow();
    for (int64_t line = scroll_.topLine; line <= text_.lineCount() && int(rows.size()) < wanted; ++line) {
        if (!wordWrap_) {
            rows.push_back(rowOfLine(line, scroll_.leftColumn + width + 2));
            continue;
        }
        // Only the top line can have rows scrolled out above the window; later lines start at
        // their first row.
        const int64_t skip = line == scroll_.topLine ? scroll_.topSubRow : 0;
        for (WrappedRow &wrappedRow : wrapped().rows(line, skip, wanted - int64_t(rows.size()))) {
            ScreenRow row;
            row.line = line;
            row.from = wrappedRow.from;
            row.to = wrappedRow.to;
            row.lastOfLine = wrappedRow.lastOfLine;
            row.units = std::move(wrappedRow.units);
            // Needs line, from and units, so it comes after they are set and before the row is
            // moved away.
            layOut(row, true);
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

ScreenRow RowGeometry::rowOfLine(int64_t line, int64_t units) const
{
    ScreenRow row;
    row.line = line;
    row.units = text_.lineText(line, units);
    // A line of right-to-left text is shaped whole, so that its runs are
    // ordered over all of it; a longer one is drawn cell by cell.
    bool shaped = false;
    if (shaper_ && holdsRightToLeft(row.units)) {
        // One unit past the limit is enough to tell a line that is too long from one of just 32768
        // units, however long it really is.
        const int64_t length = text_.lineLengthUpTo(line, kLongestShapedRow + 1);
        shaped = length <= kLongestShapedRow;
        if (shaped && length > row.units.size())
            row.units = text_.lineText(line);
    }
    row.to = row.units.size();
    layOut(row, shaped);
    return row;
}

void RowGeometry::layOut(ScreenRow &row, bool mayShape) const
{
    // Columns are filled even for a row that gets a shape: they are there before the shaper sees
    // the row, and serve when it returns none.
    row.columns = displayColumns(row.units, text_.cellsOf(row.line, row.from, row.units));
    if (mayShape && shaper_ && row.units.size() <= kLongestShapedRow && holdsRightToLeft(row.units))
        row.shape = (*shaper_)(row);
}

double RowGeometry::xInRow(const ScreenRow &row, int64_t unit) const
{
    const int64_t length = row.units.size();
    if (row.shape)
        return unit <= length ? row.shape->xOf(unit) : row.shape->width() + double(unit - length) * metrics_.charWidth;
    // Beyond the row's end each place is one column wide: five units ending at column 12 put unit
    // 7 at column 14.
    const int64_t column = unit <= length ? row.columns[size_t(unit)] : row.columns.back() + (unit - length);
    return double(column) * metrics_.charWidth;
}

std::optional<QPoint> RowGeometry::pointOf(TextPosition position) const
{
    const std::vector<ScreenRow> rows = visibleRows();
    const int64_t unit = position.column - 1;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ScreenRow &row = rows[i];
        if (row.line != position.line)
            continue;
        // The place at row.to belongs to the line's next row: with rows [0, 80) and [80, 130),
        // unit 80 is drawn at the start of the second. On a line's last row everything further
        // right belongs to it too.
        const bool inRow = unit < row.to || row.lastOfLine || (i + 1 < rows.size() && rows[i + 1].line != row.line);
        if (unit < row.from || !inRow)
            continue;
        // Far right of the window (a caret after Select All on a long line)
        // the point only has to stay out of sight.
        const double x = std::min<double>(rowLeft() + xInRow(row, unit - row.from),
                                          textLeft() + double(metrics_.viewport.width()) * metrics_.charWidth);
        return QPoint(int(std::lround(x)), int(i) * metrics_.lineHeight);
    }
    return std::nullopt;
}

TextPosition RowGeometry::positionAt(QPoint point) const
{
    const std::vector<ScreenRow> rows = visibleRows();
    // No rows come back when the top line is past the last one, as in an empty text; the line is
    // then counted from the pixel alone. The column comes first in a TextPosition, then the line.
    if (rows.empty())
        return caretRule({1, scroll_.topLine + std::max(0, point.y()) / metrics_.lineHeight});
    const int index = point.y() < 0 ? 0 : std::min(point.y() / metrics_.lineHeight, int(rows.size()) - 1);
    const ScreenRow &row = rows[size_t(index)];
    // From the row's left edge; nothing left of the text counts.
    const double x = double(std::max(point.x(), textLeft()) - rowLeft());
    // Between two cells, never inside one.
    int64_t unit = 0;
    if (!row.shape)
        unit = unitAtColumn(row.columns, x / metrics_.charWidth);
    else if (x < row.shape->width())
        unit = row.shape->unitAt(x);
    else
        unit = row.to - row.from + int64_t((x - row.shape->width()) / metrics_.charWidth + 0.5);
    // Only a line's last row has places beyond its end; on the others the furthest is row.to.
    if (!row.lastOfLine)
        unit = std::min(unit, row.to - row.from);
    return caretRule({row.from + unit + 1, row.line});
}

TextPosition RowGeometry::caretRule(TextPosition position) const
{
    return text_.characterStart(applyCaretRule(position, text_.lineCount(),
                                               [this](int64_t l) { return text_.lineLength(l); },
                                               CaretOptions{true, wordWrap_}));
}

// ---- Scrolling ----

ScrollState RowGeometry::scrolledTo(int64_t line, int64_t subRow) const
{
    ScrollState to = scroll_;
    // maxTopLine() is at least 1, so the bounds stay in order even for an empty text.
    to.topLine = std::clamp<int64_t>(line, 1, maxTopLine());
    to.topSubRow = wordWrap_ ? std::max<int64_t>(subRow, 0) : 0;
    return to;
}

ScrollState RowGeometry::scrolledByRows(int64_t rows) const
{
    if (!wordWrap_)
        return scrolledTo(scroll_.topLine + rows);
    int64_t line = scroll_.topLine;
    // Counted from the first row of `line`, then carried over line by line. From sub-row 1, three
    // rows up gives -2; if the line above has 4 rows, that is its row 2.
    int64_t row = scroll_.topSubRow + rows;
    while (row < 0 && line > 1) {
        --line;
        row += wrapped().rowCount(line);
    }
    while (row > 0 && line < text_.lineCount()) {
        const int64_t rowsOfLine = wrapped().rowCount(line);
        if (row < rowsOfLine)
            break;
        row -= rowsOfLine;
        ++line;
    }
    // At the end the last line's last row is the furthest: a row past it
    // would leave the window empty.
    if (line == text_.lineCount())
        row = std::min(row, wrapped().rowCount(line) - 1);
    return scrolledTo(line, std::max<int64_t>(row, 0));
}

ScrollState RowGeometry::showing(TextPosition caret) const
{
    if (text_.lineCount() == 0)
        return scroll_;
    if (wordWrap_)
        return showingWrapped(caret);
    ScrollState to = scroll_;
    if (caret.line < scroll_.topLine)
        to = scrolledTo(caret.line);
    else if (caret.line >= scroll_.topLine + linesInWindow())
        to = scrolledTo(caret.line - linesInWindow() + 1);
    // A unit's display column is at least its index: a caret far right
    // (after Select All on a long line) is past the scrolling width without
    // looking at the line.
    const int64_t unit = caret.column - 1;
    int64_t column = unit;
    if (unit <= kScrollWidth)
        column = int64_t(xInRow(rowOfLine(caret.line, caret.column), unit) / metrics_.charWidth);
    const int64_t shown = columnsInWindow();
    if (column < to.leftColumn)
        to.leftColumn = column;
    else if (column >= to.leftColumn + shown)
        to.leftColumn = column - shown + 1;
    // A caret past the scrolling width leaves the view at its furthest right.
    to.leftColumn = std::clamp<int64_t>(to.leftColumn, 0, maxLeftColumn());
    return to;
}

ScrollState RowGeometry::showingWrapped(TextPosition caret) const
{
    // The caret's row must lie between the top row and the last whole row in
    // sight.
    const int64_t caretRow = wrapped().rowOf(caret.line, caret.column - 1);
    if (caret.line < scroll_.topLine || (caret.line == scroll_.topLine && caretRow < scroll_.topSubRow))
        return scrolledTo(caret.line, caretRow);
    const int64_t window = linesInWindow();
    // Rows between the top row in sight and the caret's. The loop stops once they fill the window,
    // so a caret far below does not cause every line between to be wrapped.
    int64_t rowsAbove = caretRow - (caret.line == scroll_.topLine ? scroll_.topSubRow : 0);
    for (int64_t line = caret.line - 1; line >= scroll_.topLine && rowsAbove < window; --line) {
        const int64_t rows = wrapped().rowCount(line);
        rowsAbove += line == scroll_.topLine ? rows - scroll_.topSubRow : rows;
    }
    if (rowsAbove < window)
        return scroll_;
    // Put the caret's row at the bottom: walk up window - 1 rows from it.
    int64_t line = caret.line;
    int64_t row = caretRow;
    for (int64_t left = window - 1; left > 0;) {
        if (row >= left) {
            row -= left;
            break;
        }
        left -= row + 1;
        --line;
        row = wrapped().rowCount(line) - 1;
    }
    return scrolledTo(line, row);
}

} // namespace corvane
