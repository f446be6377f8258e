#include "manualsplit/rowpainter.h"

#include <QPainter>

namespace corvane {

namespace {

// A unit drawn as it is in a run: printable ASCII, and the letters and signs
// up to U+02FF (one column each, none combining) but the soft hyphen.
bool isPlain(QChar unit)
{
    const char16_t u = unit.unicode();
    return (u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u < 0x300 && u != 0xAD);
}

// A character that the font would draw as nothing: it shows as a dotted box
// so that its cell can be seen and clicked.
bool isInvisible(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Format || category == QChar::Other_Control
           || category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
}

// What a cell shows: control characters as their pictures, a unit of a pair
// without its other half as the replacement character.
QString cellText(QStringView cell)
{
    QString text = cell.toString();
    const char16_t first = text.front().unicode();
    if (first < 0x20)
        text[0] = QChar(char16_t(0x2400 + first));
    else if (first == 0x7F)
        text[0] = QChar(char16_t(0x2421));
    else if (QChar::isSurrogate(first) && !(text.size() > 1 && text[1].isLowSurrogate()))
        text[0] = QChar(QChar::ReplacementCharacter);
    return text;
}

void paintCell(QPainter &painter, QStringView cell, int x, int width, const RowPaintGeometry &at)
{
    const QString text = cellText(cell);
    const char32_t first = text.front().isHighSurrogate() && text.size() > 1
                               ? QChar::surrogateToUcs4(text[0], text[1])
                               : text.front().unicode();
    if (isInvisible(first)) {
        painter.save();
        QPen pen = painter.pen();
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.drawRect(x + 1, at.top + 2, width - 3, at.lineHeight - 5);
        painter.restore();
        return;
    }
    // A glyph narrower than its cell stands in its middle; a wider one is cut
    // at the cell's edges rather than drawn over its neighbours.
    const int advance = painter.fontMetrics().horizontalAdvance(text);
    if (advance <= width) {
        painter.drawText(x + (width - advance) / 2, at.top + at.ascent, text);
        return;
    }
    painter.save();
    painter.setClipRect(QRect(x, at.top - at.lineHeight, width, 3 * at.lineHeight), Qt::IntersectClip);
    painter.drawText(x, at.top + at.ascent, text);
    painter.restore();
}

} // namespace

void paintRowCells(QPainter &painter, const ScreenRow &row, const RowPaintGeometry &at)
{
    const QStringView units = row.units;
    QString run;
    int64_t runColumn = 0;
    auto flushRun = [&] {
        if (!run.isEmpty())
            painter.drawText(at.left + int(runColumn * at.charWidth), at.top + at.ascent, run);
        run.clear();
    };
    for (qsizetype i = 0; i < units.size();) {
        // The cell: the unit and those drawn in it after it, which take no
        // column of their own.
        qsizetype end = i + 1;
        while (end < units.size() && row.columns[size_t(end)] == row.columns[size_t(end) + 1])
            ++end;
        const int64_t column = row.columns[size_t(i)];
        const int64_t width = row.columns[size_t(end)] - column;
        const QChar unit = units[i];
        if (end == i + 1 && isPlain(unit)) {
            if (run.isEmpty())
                runColumn = column;
            run.append(unit);
        } else {
            flushRun();
            if (unit != u'\t')
                paintCell(painter, units.mid(i, end - i), at.left + int(column * at.charWidth),
                          int(width * at.charWidth), at);
        }
        i = end;
    }
    flushRun();
}

} // namespace corvane
