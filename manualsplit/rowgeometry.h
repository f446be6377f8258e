#pragma once
// Where the manual split view's text stands on screen, without the widget:
// which rows of which lines are in sight, the pixel where a position is
// drawn, the position a pixel stands for, and the scrolling that keeps the
// caret in sight. It works on plain numbers (the size of one column and one
// row in pixels, the viewport's size, the scroll state, word wrap); the view
// keeps the scroll state, paints and takes the input.
//
// Rows: without word wrap every line is one row, scrolled sideways by whole
// display columns up to the scrolling width; with word wrap a long line takes
// several rows (wrappedlines.h) and the view scrolls by rows. Left of the text
// stands the gutter with the line numbers.
//
// A row of right-to-left text (of at most kLongestShapedRow units: a whole
// line without word wrap) is laid out by the view as its readers read it, in
// visual order with joined letters (RowShape); its positions stand where that
// layout puts them. Every other row is laid out cell by cell in columns.
#include "manualsplit/largetext.h"
#include "manualsplit/wrappedlines.h"
#include "textcore/positions.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace corvane {

// Display columns the view scrolls sideways without word wrap.
inline constexpr int64_t kScrollWidth = kScrollPastEolLimit - 1;

// Where the view is scrolled to.
struct ScrollState {
    int64_t topLine = 1;
    int64_t topSubRow = 0;  // with word wrap: the first row of the top line in sight
    int64_t leftColumn = 0; // without word wrap: display columns scrolled out at the left
    friend bool operator==(const ScrollState &, const ScrollState &) = default;
};

// The view's layout of a row that it shapes: in pixels from the row's left
// edge, where the caret stands before each unit (0 to the row's size), the
// place between two cells nearest to a point, and the row's width.
class RowShape {
public:
    virtual ~RowShape() = default;
    virtual double xOf(int64_t unit) const = 0;
    virtual int64_t unitAt(double x) const = 0;
    virtual double width() const = 0;
};

// Rows of right-to-left text up to this many units are shaped.
inline constexpr int64_t kLongestShapedRow = 32768;

// Whether units hold right-to-left text.
bool holdsRightToLeft(QStringView units);

// One row on screen: the units [from, to) of a line; with word wrap a long
// line takes several rows.
struct ScreenRow {
    int64_t line = 1;
    int64_t from = 0;
    int64_t to = 0;
    bool lastOfLine = true;
    QString units;                // the row's units
    std::vector<int64_t> columns; // display column of each unit from the row's start, and its width
    std::shared_ptr<const RowShape> shape; // a shaped row's layout; none for a row laid out in columns
};

// Shapes a row for the view: a layout, or none when the view draws it cell by
// cell.
using RowShaper = std::function<std::shared_ptr<const RowShape>(const ScreenRow &row)>;

// The size of one column and one row of text in pixels, and of the viewport.
struct ViewMetrics {
    int charWidth = 8;
    int lineHeight = 16;
    QSize viewport;
};

class RowGeometry {
public:
    // `wrapped` keeps the rows of the lines wrapped so far; they are laid out
    // again when the window's width in columns changes.
    // `shaper` lays out the rows of right-to-left text; without it, every
    // row is laid out in columns.
    RowGeometry(const LargeText &text, WrappedLines &wrapped, ViewMetrics metrics, ScrollState scroll, bool wordWrap,
                const RowShaper *shaper = nullptr)
        : text_(text), wrapped_(wrapped), metrics_(metrics), scroll_(scroll), wordWrap_(wordWrap), shaper_(shaper)
    {
    }

    // ---- The window ----
    // The gutter: room for the line numbers (at least three digits) and a
    // column either side.
    int gutterWidth() const;
    // Where the text begins, right of the gutter.
    int textLeft() const;
    // Where display column 0 of a row is drawn: left of textLeft by the
    // columns scrolled out.
    int rowLeft() const;
    // Whole rows the window shows (at least one), and the rows drawn (the
    // last may be cut).
    int linesInWindow() const;
    int rowsInWindow() const;
    // Whole columns the window shows right of the gutter (at least one).
    int columnsInWindow() const;
    // The furthest the view scrolls down (by its top line) and right.
    int64_t maxTopLine() const;
    int64_t maxLeftColumn() const;

    // ---- Rows and positions ----
    // The rows in sight, from the top of the window down.
    std::vector<ScreenRow> visibleRows() const;
    // The pixel in the window where a position is drawn (its left edge, the
    // row's top); nothing when it is out of sight.
    std::optional<QPoint> pointOf(TextPosition position) const;
    // The position that a pixel in the window stands for (caret rule
    // applied): the nearest place between two cells, never inside a
    // character; right of a line's end the columns beyond it; above the
    // window the top row, below it the last row in sight.
    TextPosition positionAt(QPoint point) const;
    // The caret rule of the view: the caret may stand right of a line's end,
    // up to column 1025 without word wrap; inside a line it stands at the
    // start of a cell, never inside a character.
    TextPosition caretRule(TextPosition position) const;

    // ---- Scrolling ----
    // Scrolled so that a line (and with word wrap, a row of it) is at the
    // top, as far as the text reaches; sideways as it was.
    ScrollState scrolledTo(int64_t line, int64_t subRow = 0) const;
    // Scrolled by rows (up when negative): by lines without word wrap, row
    // by row through wrapped lines with it.
    ScrollState scrolledByRows(int64_t rows) const;
    // Scrolled just enough to show the caret: its row between the top row
    // and the last whole row in sight, and without word wrap its column in
    // the window.
    ScrollState showing(TextPosition caret) const;

    // The rows of the lines wrapped at the window's width.
    WrappedLines &wrapped() const;

private:
    ScrollState showingWrapped(TextPosition caret) const;
    // The row of a whole line without word wrap: its units as far as the
    // window may show them, or all of a shaped line's.
    ScreenRow rowOfLine(int64_t line, int64_t units) const;
    // Gives the row its columns, and its shape when it may be shaped and
    // holds right-to-left text.
    void layOut(ScreenRow &row, bool mayShape) const;
    // The x of the unit `unit` (from the row's start; right of the row's end,
    // the columns beyond it) from the row's left edge, in pixels.
    double xInRow(const ScreenRow &row, int64_t unit) const;

    const LargeText &text_;
    WrappedLines &wrapped_;
    ViewMetrics metrics_;
    ScrollState scroll_;
    bool wordWrap_;
    const RowShaper *shaper_;
};

} // namespace corvane
