#pragma once
// Rows of right-to-left text as their readers read them: laid out by Qt's
// text layout in the view's font, in visual order with joined letters, left
// to right as a whole like every other row. The caret, clicks and the
// selection are placed through the same layout. The layouts of the rows
// lately shown are kept.
#include "manualsplit/rowgeometry.h"

#include <QFont>
#include <QTextLayout>

#include <memory>
#include <vector>

class QColor;
class QPainter;

namespace corvane {

class ShapedRow : public RowShape {
public:
    // `tabStop`: the distance between two tab stops, in pixels.
    ShapedRow(const QString &units, const QFont &font, qreal tabStop);

    double xOf(int64_t unit) const override;
    int64_t unitAt(double x) const override;
    double width() const override;

    // Draws the row with its top left corner at `at`, the units
    // [selectedFrom, selectedTo) in the selection's colours and the rest
    // with the painter's pen.
    void draw(QPainter &painter, QPointF at, int64_t selectedFrom, int64_t selectedTo, const QColor &selectionBackground,
              const QColor &selectionText) const;
    // The glyphs drawn, as shaped.
    QList<QGlyphRun> glyphRuns() const { return layout_.glyphRuns(); }

private:
    QTextLayout layout_;
};

class ShapedRows {
public:
    ShapedRows();
    ShapedRows(const ShapedRows &) = delete; // the shaper refers to this one
    ShapedRows &operator=(const ShapedRows &) = delete;
    void setFont(const QFont &font, qreal tabStop);
    // Forgets the layouts kept (a new text).
    void clear() { kept_.clear(); }
    // What the row geometry asks for a row's shape.
    const RowShaper &shaper() const { return shaper_; }

private:
    std::shared_ptr<const RowShape> shapeOf(const ScreenRow &row);

    struct Kept {
        int64_t line;
        int64_t from;
        QString units;
        std::shared_ptr<const ShapedRow> shape;
    };
    std::vector<Kept> kept_; // the last used last
    QFont font_;
    qreal tabStop_ = 64;
    RowShaper shaper_;
};

} // namespace corvane
