#pragma once
// Draws a row of the manual split view cell by cell (charactercells.h), so
// that what is drawn at a place is what a click there means: no character is
// joined to its neighbours or moved by the direction of its script. Runs of
// plain characters one column wide are drawn as one string (the font is
// spaced to whole columns); every other cell on its own, at its column.
#include "manualsplit/rowgeometry.h"

class QPainter;

namespace corvane {

struct RowPaintGeometry {
    int left = 0;       // where display column 0 of the row is drawn
    int top = 0;        // the row's top
    int ascent = 12;    // the baseline below the top
    int charWidth = 8;  // one column
    int lineHeight = 16;
};

// Draws the row's cells with the painter's pen and font.
void paintRowCells(QPainter &painter, const ScreenRow &row, const RowPaintGeometry &at);

} // namespace corvane
