/*
 * Lays out rows of right-to-left text with QTextLayout and keeps the results for reuse. The row
 * geometry calls the function from shaper(), which leads to shapeOf(); that returns a kept
 * ShapedRow or builds one. Caret places, clicks and painting then all read the one line of that
 * layout. Layouts depend on the font and tab stop, so setFont() drops them all.
 */
#include "manualsplit/shapedrows.h"

#include <QPainter>
#include <QTextLine>

#include <algorithm>

namespace corvane {

namespace {

// Rows whose layouts are kept: a few windows full.
constexpr size_t kKeptRows = 256;

// What the row shows: control characters as their pictures and a unit of a
// pair without its other half as the replacement character, as the rows drawn
// cell by cell show them; one unit for one, so positions stay.
QString shownText(const QString &units)
{
    // Each replacement swaps one unit for one, so U+0007 shows as U+2407 at the same index. Tabs
    // stay, for the layout to apply its tab stops.
    QString shown = units;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const char16_t u = shown[i].unicode();
        if (u < 0x20 && u != u'\t')
            shown[i] = QChar(char16_t(0x2400 + u));
        else if (u == 0x7F)
            shown[i] = QChar(char16_t(0x2421));
        else if (QChar::isHighSurrogate(u) && i + 1 < shown.size() && shown[i + 1].isLowSurrogate())
            ++i;
        else if (QChar::isSurrogate(u))
            shown[i] = QChar(QChar::ReplacementCharacter);
    }
    return shown;
}

} // namespace

ShapedRow::ShapedRow(const QString &units, const QFont &font, qreal tabStop) : layout_(shownText(units), font)
{
    QTextOption option;
    // Sets the direction of the row as a whole; right-to-left runs inside it are still ordered by
    // the layout.
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(tabStop);
    layout_.setTextOption(option);
    layout_.setCacheEnabled(true);
    layout_.beginLayout();
    QTextLine line = layout_.createLine();
    // Only room for the line: width() reports the natural width of the text, not this one.
    line.setLineWidth(1e6);
    layout_.endLayout();
}

double ShapedRow::xOf(int64_t unit) const
{
    // Places outside the row are held to its ends; the geometry adds the columns beyond the end
    // itself.
    return layout_.lineAt(0).cursorToX(int(std::clamp<int64_t>(unit, 0, layout_.text().size())));
}

int64_t ShapedRow::unitAt(double x) const
{
    return layout_.lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters);
}

double ShapedRow::width() const { return layout_.lineAt(0).naturalTextWidth(); }

void ShapedRow::draw(QPainter &painter, QPointF at, int64_t selectedFrom, int64_t selectedTo,
                     const QColor &selectionBackground, const QColor &selectionText) const
{
    QList<QTextLayout::FormatRange> selections;
    // An empty or reversed range draws no selection.
    if (selectedTo > selectedFrom) {
        QTextLayout::FormatRange selected;
        selected.start = int(selectedFrom);
        selected.length = int(selectedTo - selectedFrom);
        selected.format.setBackground(selectionBackground);
        selected.format.setForeground(selectionText);
        selections.append(selected);
    }
    layout_.draw(&painter, at, selections);
}

ShapedRows::ShapedRows()
{
    // Holds `this`, so the function must not outlive this object.
    shaper_ = [this](const ScreenRow &row) { return shapeOf(row); };
}

void ShapedRows::setFont(const QFont &font, qreal tabStop)
{
    font_ = font;
    tabStop_ = tabStop;
    kept_.clear();
}

std::shared_ptr<const RowShape> ShapedRows::shapeOf(const ScreenRow &row)
{
    // The units are compared as well as the place, so a line whose text has changed gets a new
    // layout.
    const auto found = std::find_if(kept_.begin(), kept_.end(), [&row](const Kept &kept) {
        return kept.line == row.line && kept.from == row.from && kept.units == row.units;
    });
    if (found != kept_.end()) {
        // Moves the found row to the end, keeping the order of last use: asking for B in A, B, C,
        // D leaves A, C, D, B.
        std::rotate(found, found + 1, kept_.end());
        return kept_.back().shape;
    }
    // The front is the row unused for longest. A caller still holding its shape keeps that alive
    // through the shared pointer.
    if (kept_.size() >= kKeptRows)
        kept_.erase(kept_.begin());
    kept_.push_back({row.line, row.from, row.units, std::make_shared<ShapedRow>(row.units, font_, tabStop_)});
    return kept_.back().shape;
}

} // namespace corvane
