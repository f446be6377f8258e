#pragma once
// Where the units of a line stand on screen in a fixed-width font, cell by
// cell (charactercells.h): a tab reaches to the next multiple of the tab
// width, counted from the start of its row; a wide character takes two
// columns, a unit inside a cell after its first none, any other cell one.
// Long lines can be wrapped into rows at the window's width, after a blank
// where there is one; a row never begins inside a cell.
//
// Each function takes the cells of the units it is given; without them, the
// units are taken to begin where a cell begins.
#include "manualsplit/charactercells.h"

#include <QStringView>
#include <cstdint>
#include <vector>

namespace corvane {

inline constexpr int kTabWidth = 8;

// The display column (from 0) at which each unit of `row` begins, and one
// more entry: the row's width.
std::vector<int64_t> displayColumns(QStringView row, const CellStarts &cells, int tabWidth = kTabWidth);
std::vector<int64_t> displayColumns(QStringView row, int tabWidth = kTabWidth);

// The unit (from 0) whose start is nearest to a display column (a fraction
// of a column: where a click fell), between 0 and the row's length and never
// one inside a cell; past the row's end, the row's length plus the whole
// columns beyond it.
int64_t unitAtColumn(const std::vector<int64_t> &columns, double displayColumn);

// Where the row after the one that begins at unit `rowStart` of a wrapped
// line begins: the row is at most `width` columns wide (a single unit wider
// than that still gets a row) and ends after its last blank when one lets
// the next unit start the next row. `units.size()` when the rest of `units`
// fits in the row.
int64_t nextRowStart(QStringView units, const CellStarts &cells, int64_t rowStart, int64_t width,
                     int tabWidth = kTabWidth);

// The units at which the rows of a wrapped line begin (the first is 0), as
// nextRowStart lays them out. At most `maxRows` rows are laid out.
std::vector<int64_t> wrapRows(QStringView line, const CellStarts &cells, int64_t width, int tabWidth = kTabWidth,
                              int64_t maxRows = INT64_MAX);
std::vector<int64_t> wrapRows(QStringView line, int64_t width, int tabWidth = kTabWidth, int64_t maxRows = INT64_MAX);

// The row (from 0) that holds the unit at `unit` given the row starts.
int64_t rowOfUnit(const std::vector<int64_t> &rowStarts, int64_t unit);

} // namespace corvane
