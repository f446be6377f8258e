#include "manualsplit/textlayout.h"

#include <algorithm>

namespace corvane {

namespace {

int64_t widthAt(char16_t unit, int64_t column, int tabWidth)
{
    return unit == u'\t' ? tabWidth - column % tabWidth : 1;
}

} // namespace

std::vector<int64_t> displayColumns(QStringView row, int tabWidth)
{
    std::vector<int64_t> columns(size_t(row.size()) + 1);
    int64_t column = 0;
    for (qsizetype i = 0; i < row.size(); ++i) {
        columns[size_t(i)] = column;
        column += widthAt(row[i].unicode(), column, tabWidth);
    }
    columns.back() = column;
    return columns;
}

int64_t unitAtColumn(const std::vector<int64_t> &columns, int64_t displayColumn)
{
    const int64_t length = int64_t(columns.size()) - 1;
    if (displayColumn >= columns.back())
        return length + (displayColumn - columns.back());
    // The first unit that starts after the column; the one before it holds it.
    const auto after = std::upper_bound(columns.begin(), columns.end(), displayColumn);
    const int64_t unit = int64_t(after - columns.begin()) - 1;
    // Nearer to the unit's end than to its start: the position after it.
    const int64_t start = columns[size_t(unit)];
    const int64_t end = columns[size_t(unit) + 1];
    return (displayColumn - start) * 2 >= (end - start) && end - start > 1 ? unit + 1 : unit;
}

int64_t nextRowStart(QStringView units, int64_t rowStart, int64_t width, int tabWidth)
{
    width = std::max<int64_t>(width, 1);
    const int64_t size = units.size();
    // Without a tab every unit takes one column: the unit at rowStart + width
    // is the first that does not fit, and the row ends after the last blank
    // before it.
    const QStringView row = units.mid(rowStart, std::min(width, size - rowStart));
    if (!row.contains(u'\t')) {
        if (rowStart + width >= size)
            return size;
        const qsizetype blank = row.lastIndexOf(u' ');
        return blank >= 0 ? rowStart + blank + 1 : rowStart + width;
    }
    int64_t column = 0;
    int64_t afterBlank = -1; // the unit after the last blank in the row
    for (int64_t i = rowStart; i < size; ++i) {
        const char16_t u = units[i].unicode();
        const int64_t w = widthAt(u, column, tabWidth);
        if (column + w > width && i > rowStart)
            return afterBlank > rowStart ? afterBlank : i;
        column += w;
        if (u == u' ' || u == u'\t')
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
