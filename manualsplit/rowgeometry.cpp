#include "manualsplit/rowgeometry.h"

#include "manualsplit/textlayout.h"

#include <algorithm>

namespace corvane {

namespace {

constexpr int kTextMargin = 3;

} // namespace

// ---- The window ----

int RowGeometry::gutterWidth() const
{
    int digits = 1;
    for (int64_t n = std::max<int64_t>(text_.lineCount(), 1); n >= 10; n /= 10)
        ++digits;
    return (std::max(digits, 3) + 2) * metrics_.charWidth;
}

int RowGeometry::textLeft() const { return gutterWidth() + kTextMargin; }

int RowGeometry::rowLeft() const
{
    return textLeft() - int((wordWrap_ ? 0 : scroll_.leftColumn) * metrics_.charWidth);
}

int RowGeometry::linesInWindow() const { return std::max(1, metrics_.viewport.height() / metrics_.lineHeight); }

int RowGeometry::rowsInWindow() const { return metrics_.viewport.height() / metrics_.lineHeight + 1; }

int RowGeometry::columnsInWindow() const
{
    return std::max(1, (metrics_.viewport.width() - textLeft()) / metrics_.charWidth);
}

int64_t RowGeometry::maxTopLine() const
{
    if (wordWrap_)
        return std::max<int64_t>(text_.lineCount(), 1);
    return std::max<int64_t>(text_.lineCount() - linesInWindow() + 1, 1);
}

int64_t RowGeometry::maxLeftColumn() const
{
    return wordWrap_ ? 0 : std::max<int64_t>(0, kScrollWidth + 1 - columnsInWindow());
}

WrappedLines &RowGeometry::wrapped() const
{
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
            ScreenRow row;
            row.line = line;
            row.units = text_.lineText(line, scroll_.leftColumn + width + 2);
            row.to = row.units.size();
            row.columns = displayColumns(row.units);
            rows.push_back(std::move(row));
            continue;
        }
        const int64_t skip = line == scroll_.topLine ? scroll_.topSubRow : 0;
        for (WrappedRow &wrappedRow : wrapped().rows(line, skip, wanted - int64_t(rows.size()))) {
            ScreenRow row;
            row.line = line;
            row.from = wrappedRow.from;
            row.to = wrappedRow.to;
            row.lastOfLine = wrappedRow.lastOfLine;
            row.units = std::move(wrappedRow.units);
            row.columns = displayColumns(row.units);
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

std::optional<QPoint> RowGeometry::pointOf(TextPosition position) const
{
    const std::vector<ScreenRow> rows = visibleRows();
    const int64_t unit = position.column - 1;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ScreenRow &row = rows[i];
        if (row.line != position.line)
            continue;
        const bool inRow = unit < row.to || row.lastOfLine || (i + 1 < rows.size() && rows[i + 1].line != row.line);
        if (unit < row.from || !inRow)
            continue;
        const int64_t offset = unit - row.from;
        const int64_t length = row.to - row.from;
        const int64_t column = offset <= length ? row.columns[size_t(offset)] : row.columns.back() + (offset - length);
        const int64_t shownColumn = column - (wordWrap_ ? 0 : scroll_.leftColumn);
        // Far right of the window (a caret after Select All on a long line)
        // the point only has to stay out of sight.
        const int64_t x = textLeft() + std::min<int64_t>(shownColumn, metrics_.viewport.width()) * metrics_.charWidth;
        return QPoint(int(x), int(i) * metrics_.lineHeight);
    }
    return std::nullopt;
}

TextPosition RowGeometry::positionAt(QPoint point) const
{
    const std::vector<ScreenRow> rows = visibleRows();
    if (rows.empty())
        return caretRule({1, scroll_.topLine + std::max(0, point.y()) / metrics_.lineHeight});
    const int index = point.y() < 0 ? 0 : std::min(point.y() / metrics_.lineHeight, int(rows.size()) - 1);
    const ScreenRow &row = rows[size_t(index)];
    const double shown = double(point.x() - textLeft()) / metrics_.charWidth;
    const double displayColumn = std::max(0.0, shown) + double(wordWrap_ ? 0 : scroll_.leftColumn);
    // Between two cells, never inside one.
    int64_t unit = unitAtColumn(row.columns, displayColumn);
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
    to.topLine = std::clamp<int64_t>(line, 1, maxTopLine());
    to.topSubRow = wordWrap_ ? std::max<int64_t>(subRow, 0) : 0;
    return to;
}

ScrollState RowGeometry::scrolledByRows(int64_t rows) const
{
    if (!wordWrap_)
        return scrolledTo(scroll_.topLine + rows);
    int64_t line = scroll_.topLine;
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
    if (unit <= kScrollWidth) {
        const QString units = text_.lineText(caret.line, caret.column);
        const std::vector<int64_t> columns = displayColumns(units);
        column = unit < units.size() ? columns[size_t(unit)] : columns.back() + (unit - units.size());
    }
    const int64_t shown = columnsInWindow();
    if (column < to.leftColumn)
        to.leftColumn = column;
    else if (column >= to.leftColumn + shown)
        to.leftColumn = column - shown + 1;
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
