#include "manualsplit/textlayout.h"

#include <algorithm>

namespace corvane {

namespace {

// Whether every unit of the row takes one column and is a cell of its own:
// no tab, no wide character, nothing that joins.
bool oneColumnPerUnit(QStringView row)
{
    for (qsizetype i = 0; i < row.size(); ++i) {
        const char16_t u = row[i].unicode();
        if (u == u'\t' || u == u'\r' || u >= 0x300)
            return false;
    }
    return true;
}

} // namespace

std::vector<int64_t> displayColumns(QStringView row, const CellStarts &cells, int tabWidth)
{
    std::vector<int64_t> columns(size_t(row.size()) + 1);
    int64_t column = 0;
    for (qsizetype i = 0; i < row.size();) {
        qsizetype end = i + 1;
        while (end < row.size() && !cells.begins(end))
            ++end;
        // The cell's first unit takes its width; those after it none, and
        // stand where it ends.
        columns[size_t(i)] = column;
        column += columnsOfCell(row, i, end, column, tabWidth);
        for (qsizetype inside = i + 1; inside < end; ++inside)
            columns[size_t(inside)] = column;
        i = end;
    }
    columns.back() = column;
    return columns;
}

std::vector<int64_t> displayColumns(QStringView row, int tabWidth)
{
    return displayColumns(row, CellStarts(row), tabWidth);
}

int64_t unitAtColumn(const std::vector<int64_t> &columns, double displayColumn)
{
    const int64_t length = int64_t(columns.size()) - 1;
    displayColumn = std::max(displayColumn, 0.0);
    if (displayColumn >= double(columns.back()))
        return length + int64_t(displayColumn - double(columns.back()) + 0.5);
    // The first unit that starts after the column; the one before it holds it
    // (the last of the units that start there: those before it take no
    // column, being inside the cell before).
    const auto after = std::upper_bound(columns.begin(), columns.end(), int64_t(displayColumn));
    const int64_t unit = int64_t(after - columns.begin()) - 1;
    // In the cell's right half: the position after it, past the units drawn
    // in it.
    int64_t next = unit + 1;
    while (next < length && columns[size_t(next) + 1] == columns[size_t(next)])
        ++next;
    const double start = double(columns[size_t(unit)]);
    const double end = double(columns[size_t(next)]);
    return (displayColumn - start) * 2 >= end - start ? next : unit;
}

int64_t nextRowStart(QStringView units, const CellStarts &cells, int64_t rowStart, int64_t width, int tabWidth)
{
    width = std::max<int64_t>(width, 1);
    const int64_t size = units.size();
    // Where every unit takes one column the unit at rowStart + width is the
    // first that does not fit, and the row ends after the last blank before
    // it.
    const QStringView row = units.mid(rowStart, std::min(width + 1, size - rowStart));
    if (oneColumnPerUnit(row)) {
        if (rowStart + width >= size)
            return size;
        const qsizetype blank = row.left(width).lastIndexOf(u' ');
        return blank >= 0 ? rowStart + blank + 1 : rowStart + width;
    }
    // Cell by cell; a row never ends inside a cell, nor after a blank that
    // begins a cell with more in it.
    int64_t column = 0;
    int64_t afterBlank = -1; // the unit after the last blank in the row
    for (int64_t i = rowStart; i < size;) {
        int64_t end = i + 1;
        while (end < size && !cells.begins(end))
            ++end;
        const int64_t w = columnsOfCell(units, i, end, column, tabWidth);
        if (column + w > width && i > rowStart)
            return afterBlank > rowStart ? afterBlank : i;
        column += w;
        const char16_t u = units[i].unicode();
        if ((u == u' ' || u == u'\t') && end == i + 1)
            afterBlank = end;
        i = end;
    }
    return size;
}

std::vector<int64_t> wrapRows(QStringView line, const CellStarts &cells, int64_t width, int tabWidth, int64_t maxRows)
{
    std::vector<int64_t> starts{0};
    for (int64_t next = 0; int64_t(starts.size()) < maxRows;) {
        next = nextRowStart(line, cells, next, width, tabWidth);
        if (next >= line.size())
            break;
        starts.push_back(next);
    }
    return starts;
}

std::vector<int64_t> wrapRows(QStringView line, int64_t width, int tabWidth, int64_t maxRows)
{
    return wrapRows(line, CellStarts(line), width, tabWidth, maxRows);
}

int64_t rowOfUnit(const std::vector<int64_t> &rowStarts, int64_t unit)
{
    const auto after = std::upper_bound(rowStarts.begin(), rowStarts.end(), unit);
    return std::max<int64_t>(int64_t(after - rowStarts.begin()) - 1, 0);
}

} // namespace corvane
