#include "manualsplit/textlayout.h"

#include "manualsplit/charactercells.h"

#include <algorithm>

namespace corvane {

namespace {

// Whether every unit of the row takes one column: no tab, no wide character,
// nothing drawn in another unit's cell.
bool oneColumnPerUnit(QStringView row)
{
    for (qsizetype i = 0; i < row.size(); ++i) {
        const char16_t u = row[i].unicode();
        if (u == u'\t' || u >= 0x300)
            return false;
    }
    return true;
}

} // namespace

std::vector<int64_t> displayColumns(QStringView row, int tabWidth)
{
    std::vector<int64_t> columns(size_t(row.size()) + 1);
    int64_t column = 0;
    for (qsizetype i = 0; i < row.size(); ++i) {
        columns[size_t(i)] = column;
        column += columnsOfUnit(row, i, column, tabWidth);
    }
    columns.back() = column;
    return columns;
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

int64_t nextRowStart(QStringView units, int64_t rowStart, int64_t width, int tabWidth)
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
    // Unit by unit; a row never ends inside a cell (a unit of no width always
    // fits), nor after a blank that a combining mark is drawn on.
    const QStringView rest = units.mid(rowStart);
    int64_t column = 0;
    int64_t afterBlank = -1; // the unit after the last blank in the row
    for (int64_t i = 0; i < rest.size(); ++i) {
        const char16_t u = rest[i].unicode();
        const int64_t w = columnsOfUnit(rest, i, column, tabWidth);
        if (w > 0 && column + w > width && i > 0)
            return rowStart + (afterBlank > 0 ? afterBlank : i);
        column += w;
        if ((u == u' ' || u == u'\t') && !insideCell(rest, i + 1))
            afterBlank = i + 1;
    }
    return size;
}

std::vector<int64_t> wrapRows(QStringView line, int64_t width, int tabWidth, int64_t maxRows)
{
    std::vector<int64_t> starts{0};
    for (int64_t next = 0; int64_t(starts.size()) < maxRows;) {
        next = nextRowStart(line, next, width, tabWidth);
        if (next >= line.size())
            break;
        starts.push_back(next);
    }
    return starts;
}

int64_t rowOfUnit(const std::vector<int64_t> &rowStarts, int64_t unit)
{
    const auto after = std::upper_bound(rowStarts.begin(), rowStarts.end(), unit);
    return std::max<int64_t>(int64_t(after - rowStarts.begin()) - 1, 0);
}

} // namespace corvane
