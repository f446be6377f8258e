/*
 * Shows a window onto a text in rows of equal height and turns keys, mouse and scroll bars into
 * changes of a small shared state: the caret, the two ends of the selection (anchor and far end),
 * a flag for a selection that runs to the end of the file, and the scroll state. Positions from
 * keys and mouse go through moveCaret, which applies the caret rule, derives the selection from
 * the result, scrolls and asks for a repaint. Geometry is built from the current state whenever it
 * is needed, so the state has to be set before rows are asked for. Whatever replaces or cuts the
 * text ends in showFromStart, as the old positions, wrapping and shaped rows no longer fit.
 */
#include "manualsplit/largetextview.h"

#include "widgets/widgetfactory.h"

#include "manualsplit/largetextaccessible.h"
#include "manualsplit/rowpainter.h"
#include "manualsplit/textlayout.h"
#include "widgets/viewcolours.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleHints>
#include <QToolTip>

#include <algorithm>
#include <climits>
#include <cmath>

namespace corvane {

namespace {

constexpr int kRightEdgeColumn = 80;

// Marks count as part of a word, so a letter followed by a combining accent does not end the word
// there.
bool isWordUnit(QChar unit) { return unit.isLetterOrNumber() || unit == u'_' || unit.isMark(); }

} // namespace

LargeTextView::LargeTextView(QWidget *parent) : QAbstractScrollArea(parent)
{
    // Screen readers read the lines in sight, the caret and the selection.
    installLargeTextAccessibility();
    // Columns are whole pixels wide; a glyph of the font may be a fraction
    // of a pixel narrower or wider. The letters are spaced to the column's
    // width, so a row drawn in one piece keeps every character on its column
    // (where a click finds it), however long the row.
    QFont font = ui::fixedWidthFont();
    const qreal advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('M'));
    charWidth_ = std::max(1, qRound(advance));
    // An advance of 7.6 pixels gives a column of 8 and a spacing of 0.4; one of 8.3 also gives 8,
    // with a spacing of -0.3.
    font.setLetterSpacing(QFont::AbsoluteSpacing, charWidth_ - advance);
    setFont(font);
    const QFontMetrics metrics(font);
    lineHeight_ = std::max(1, metrics.height());
    ascent_ = metrics.ascent();
    shapedRows_.setFont(font, qreal(kTabWidth * charWidth_));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    // paintEvent fills the whole viewport itself, so Qt need not clear it first.
    viewport()->setAutoFillBackground(false);
    // The bar is there even for a short text, so the viewport keeps its width when the text
    // outgrows the window.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &LargeTextView::onVerticalScroll);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &LargeTextView::onHorizontalScroll);
    // While the scroll bar is dragged, a hint names the line at the top.
    // sliderMoved comes before the scroll bar's value (and so the top line)
    // changes: the hint names the line of the slider's new position.
    connect(verticalScrollBar(), &QScrollBar::sliderMoved, this, [this](int value) {
        QToolTip::showText(QCursor::pos(), QStringLiteral("Top Line: %1").arg(topLineAt(value)), verticalScrollBar());
    });
    connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, [] { QToolTip::hideText(); });
    const int flash = QApplication::cursorFlashTime();
    // The flash time covers one shown and one hidden phase, so the timer runs at half of it: 1000
    // ms gives a toggle every 500.
    blink_.setInterval(flash > 0 ? flash / 2 : 500);
    connect(&blink_, &QTimer::timeout, this, [this] {
        caretShown_ = !caretShown_;
        viewport()->update();
    });
    updateScrollBars();
}

// ---- The text ----

void LargeTextView::loadFromFile(const QString &path)
{
    // When loading raises, the next line is not reached: caret, selection and scroll state stay as
    // they were, matching the text that is kept.
    text_.loadFromFile(path);
    showFromStart();
}

void LargeTextView::adopt(LoadedText loaded)
{
    text_.adopt(std::move(loaded));
    showFromStart();
}

void LargeTextView::showFromStart()
{
    caret_ = anchor_ = farEnd_ = TextPosition{};
    selectedToEnd_ = false;
    scroll_ = ScrollState{};
    shapedRows_.clear();
    // Wrapping starts again at the window's present width in columns. This comes before
    // updateScrollBars, whose geometry is built on wrapped_ and on the scroll state reset above.
    wrapped_.reset(rowGeometry().columnsInWindow());
    updateScrollBars();
    viewport()->update();
    announceAccessibleChanges(*this);
}

void LargeTextView::clear()
{
    text_.clear();
    showFromStart();
}

int64_t LargeTextView::lineLength(int64_t line) const
{
    // Lines count from 1. Any number outside the text gives 0, so End in a view without lines
    // works out column 1 instead of asking the text for a line it lacks.
    return line >= 1 && line <= lineCount() ? text_.lineLength(line) : 0;
}

int64_t LargeTextView::lineLengthUpTo(int64_t line, int64_t limit) const
{
    return line >= 1 && line <= lineCount() ? text_.lineLengthUpTo(line, limit) : 0;
}

TextPosition LargeTextView::selectionRule(TextPosition position) const
{
    // Only whether the line reaches the column counts: a long line is not
    // walked to its end.
    return text_.characterStart(applySelectionRule(
        position, lineCount(), [this, position](int64_t l) { return text_.lineLengthUpTo(l, position.column); },
        CaretOptions{true, wordWrap_}));
}

// ---- Caret and selection ----

void LargeTextView::moveCaret(TextPosition position, bool extend)
{
    // A moved caret makes a new selection, whose end is a position again and no longer the end of
    // the file.
    selectedToEnd_ = false;
    caret_ = caretRule(position);
    if (!extend)
        anchor_ = selectionRule(caret_);
    // Both ends come from the caret after its rule was applied. Without extend they are equal,
    // which selAvail() takes as nothing selected; with extend the anchor keeps its place and only
    // this end moves.
    farEnd_ = selectionRule(caret_);
    // Comes after the positions are set, because scrollTo already announces changes to assistive
    // tools. With no lines it does nothing, hence the repaint and the announcement below.
    ensureCaretVisible();
    restartBlink();
    viewport()->update();
    announceAccessibleChanges(*this);
}

void LargeTextView::setCaretX(int64_t column) { moveCaret({column, caret_.line}, false); }
void LargeTextView::setCaretY(int64_t line) { moveCaret({caret_.column, line}, false); }
void LargeTextView::setSelStart(TextPosition position) { moveCaret(position, false); }

void LargeTextView::setSelEnd(TextPosition position)
{
    selectedToEnd_ = false;
    farEnd_ = selectionRule(position);
    viewport()->update();
    announceAccessibleChanges(*this);
}

void LargeTextView::gotoLineAndCenter(int64_t line)
{
    selectedToEnd_ = false;
    // Does not use moveCaret, which would scroll only just far enough to show the caret and so
    // leave the line at the window's edge.
    caret_ = caretRule({1, line});
    anchor_ = farEnd_ = selectionRule(caret_);
    bool inSight = false;
    for (const Row &row : visibleRows())
        inSight = inSight || row.line == caret_.line;
    if (!inSight)
        scrollToTop(caret_.line - linesInWindow() / 2);
    // The caret is in column 1, so the view goes fully left. The scroll bars are updated here
    // because scrollToTop may not have run.
    scroll_.leftColumn = 0;
    updateScrollBars();
    restartBlink();
    viewport()->update();
    announceAccessibleChanges(*this);
}

void LargeTextView::selectAll()
{
    // The caret limit is for placing the caret by hand; the end of the text
    // may lie further right.
    const int64_t lines = lineCount();
    anchor_ = TextPosition{};
    // The column after the last unit: a last line of 10 units puts the caret in column 11. The
    // position is set directly, as moveCaret would apply the caret limit and clear the flag set
    // next.
    caret_ = farEnd_ = lines == 0 ? TextPosition{} : TextPosition{text_.lineLength(lines) + 1, lines};
    selectedToEnd_ = true;
    ensureCaretVisible();
    restartBlink();
    viewport()->update();
}

int64_t LargeTextView::selLength() const
{
    if (!selAvail())
        return 0;
    // After Select All the end is the file's size, not a position, so bytes that no position
    // reaches are counted too. In a file of 1000 bytes with the selection starting at byte 200 the
    // result is 800.
    const int64_t end = selectedToEnd_ ? text_.fileSize() : text_.byteOffset(selectionEnd());
    return end - text_.byteOffset(selectionBegin());
}

void LargeTextView::clearSelection()
{
    if (!selAvail())
        return;
    if (selectedToEnd_)
        text_.cutAll();
    else
        text_.cutBefore(selectionEnd());
    showFromStart();
}

void LargeTextView::restoreSelection(const Selection &selection)
{
    // Has to come first: moveCaret overwrites the anchor, the far end and the flag, which are then
    // put back as saved. They are put back without the selection rule, so the Selection must come
    // from the same text.
    moveCaret(selection.caret, false);
    anchor_ = selection.anchor;
    farEnd_ = selection.farEnd;
    selectedToEnd_ = selection.toEnd;
    viewport()->update();
    announceAccessibleChanges(*this);
}

QString LargeTextView::selText() const
{
    return selAvail() ? text_.textBetween(selectionBegin(), selectionEnd()) : QString();
}

void LargeTextView::setWordWrap(bool on)
{
    if (wordWrap_ == on)
        return;
    // Set before the caret rule is applied below, since the rule works on a geometry built with
    // this flag.
    wordWrap_ = on;
    // A row counted within a wrapped line means nothing in the other mode, nor does a column
    // scrolled to. The top line is kept, so the reader stays at the same place.
    scroll_.topSubRow = 0;
    scroll_.leftColumn = 0;
    caret_ = caretRule(caret_); // without wrap the caret stops at the scrolling width
    updateScrollBars();
    viewport()->update();
    announceAccessibleChanges(*this);
}

// ---- Geometry and scrolling ----

RowGeometry LargeTextView::rowGeometry() const
{
    // Built anew on each call from the present size, scroll state and wrap mode, so a change to
    // them needs no notice here. Code that changes scroll_ should ask again rather than go on with
    // an older geometry. The shaper passed here is what gives rows the shape that drawRow casts to
    // ShapedRow.
    return RowGeometry(text_, wrapped_, {charWidth_, lineHeight_, viewport()->size()}, scroll_, wordWrap_,
                       &shapedRows_.shaper());
}

void LargeTextView::scrollTo(ScrollState scroll)
{
    scroll_ = scroll;
    updateScrollBars();
    viewport()->update();
    announceAccessibleChanges(*this);
}

void LargeTextView::ensureCaretVisible()
{
    if (lineCount() > 0)
        scrollTo(rowGeometry().showing(caret_));
}

void LargeTextView::updateScrollBars()
{
    updatingScrollBars_ = true;
    const RowGeometry rows = rowGeometry();
    const int64_t maxTop = rows.maxTopLine();
    // The top line count divided by INT_MAX - 1, rounded up, so that the range fits an int. Up to
    // 2147483646 lines the scale is 1; 5000000000 lines give 3, and a range up to 1666666666.
    scrollScale_ = std::max<int64_t>(1, (maxTop + INT_MAX - 2) / (INT_MAX - 1));
    QScrollBar *vertical = verticalScrollBar();
    vertical->setRange(0, int((maxTop - 1) / scrollScale_));
    // At 3 lines per step a window of 40 lines pages by 13 steps. At least 1, or a large scale
    // would leave the bar unable to page.
    vertical->setPageStep(int(std::max<int64_t>(1, rows.linesInWindow() / scrollScale_)));
    vertical->setSingleStep(1);
    vertical->setValue(int((scroll_.topLine - 1) / scrollScale_));
    QScrollBar *horizontal = horizontalScrollBar();
    const int64_t maxLeft = rows.maxLeftColumn();
    // The greatest left column may have shrunk with the text, the window or the wrap mode, so the
    // stored one is brought back into range before the bar shows it.
    scroll_.leftColumn = std::clamp<int64_t>(scroll_.leftColumn, 0, maxLeft);
    horizontal->setRange(0, int(maxLeft));
    horizontal->setPageStep(rows.columnsInWindow());
    horizontal->setValue(int(scroll_.leftColumn));
    updatingScrollBars_ = false;
}

int64_t LargeTextView::topLineAt(int scrollValue) const
{
    return std::clamp<int64_t>(int64_t(scrollValue) * scrollScale_ + 1, 1, rowGeometry().maxTopLine());
}

void LargeTextView::onVerticalScroll(int value)
{
    if (updatingScrollBars_)
        return;
    scroll_.topLine = topLineAt(value);
    // The bar counts whole lines, so a wrapped top line starts at its first row.
    scroll_.topSubRow = 0;
    viewport()->update();
    announceAccessibleChanges(*this);
}

void LargeTextView::onHorizontalScroll(int value)
{
    if (updatingScrollBars_)
        return;
    scroll_.leftColumn = value;
    viewport()->update();
}

void LargeTextView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A changed window size can change the last allowed top line. This is done before
    // updateScrollBars, which brings only the left column into range itself.
    scroll_.topLine = std::clamp<int64_t>(scroll_.topLine, 1, rowGeometry().maxTopLine());
    updateScrollBars();
    announceAccessibleChanges(*this);
}

void LargeTextView::wheelEvent(QWheelEvent *event)
{
    // One notch of a common wheel reports 120. With 3 lines per notch, a turn of -240 gives -6 and
    // scrolls down 6 rows. The division comes first, so a movement below 120 gives 0 and is left
    // to the base class, as is any with Shift.
    const int steps = event->angleDelta().y() / 120 * QApplication::wheelScrollLines();
    if (steps == 0 || (event->modifiers() & Qt::ShiftModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // Counts rows, not lines, so a long wrapped line passes through the window piece by piece.
    scrollTo(rowGeometry().scrolledByRows(-steps));
    event->accept();
}

// ---- Drawing ----

void LargeTextView::restartBlink()
{
    // The caret shows at once and the timer starts its interval over, so the caret does not vanish
    // while it is being moved. Without focus the timer stays off, and paintEvent leaves the caret
    // out.
    caretShown_ = true;
    if (hasFocus())
        blink_.start();
}

void LargeTextView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
    viewport()->update();
}

void LargeTextView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    blink_.stop();
    caretShown_ = false;
    viewport()->update();
}

void LargeTextView::drawRow(QPainter &painter, const Row &row, int y, int64_t selectedFrom, int64_t selectedTo,
                            bool breakSelected) const
{
    const RowGeometry screen = rowGeometry();
    const int x0 = screen.rowLeft();
    const ViewColours colours = viewColours(palette(), SelectionLook::Black);
    // The line's break, where the selection goes on past it: one more column.
    const auto breakLeft = [&](double rowWidth) { return x0 + int(std::lround(rowWidth)); };
    // A shaped row places its units itself, so the selection is left to it: in text of mixed
    // direction the selected units need not form a single rectangle. The cast relies on the shape
    // having come from the shaper that rowGeometry() handed over.
    if (row.shape) {
        const auto &shaped = static_cast<const ShapedRow &>(*row.shape);
        shaped.draw(painter, QPointF(x0, y), selectedFrom, selectedTo, colours.selectionBackground,
                    colours.selectionText);
        if (breakSelected)
            painter.fillRect(QRect(breakLeft(shaped.width()), y, charWidth_, lineHeight_), colours.selectionBackground);
        return;
    }
    const RowPaintGeometry at{x0, y, ascent_, charWidth_, lineHeight_};
    paintRowCells(painter, row, at);
    // An empty line inside the selection has no selected units but still shows its break, so it
    // goes on.
    if (selectedTo <= selectedFrom && !breakSelected)
        return;
    // The selected part in the selection's colours, drawn again over the rest.
    const int left = x0 + int(row.columns[size_t(selectedFrom)] * charWidth_);
    // The columns are looked up by unit, as a tab takes several. If they are 0, 1, 8, 9 and a
    // column is 8 pixels wide, selecting the second unit covers pixels 8 to 64 from x0. selectedTo
    // may be the row's length, so an entry after the last unit is needed.
    const int right = x0 + int(row.columns[size_t(selectedTo)] * charWidth_) + (breakSelected ? charWidth_ : 0);
    const QRect selected(left, y, right - left, lineHeight_);
    painter.save();
    // Narrows the clip that paintEvent set rather than replacing it, so that the selection stays
    // out of the gutter. restore() then brings back that clip and the text's pen for the next row.
    painter.setClipRect(selected, Qt::IntersectClip);
    painter.fillRect(selected, colours.selectionBackground);
    painter.setPen(colours.selectionText);
    paintRowCells(painter, row, at);
    painter.restore();
}

void LargeTextView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const QRect area = viewport()->rect();
    const ViewColours colours = viewColours(palette(), SelectionLook::Black);
    painter.fillRect(area, colours.background);
    // A file shortened since it was read has lost bytes that are shown: they
    // are not read (the page refuses to cut such a file).
    if (!text_.bytesAllThere()) {
        painter.setPen(colours.text);
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, fileShortenedNotice());
        return;
    }
    const RowGeometry screen = rowGeometry();
    const int gutter = screen.gutterWidth();
    const int textLeft = screen.textLeft();
    const int x0 = screen.rowLeft();
    const QRect textArea(textLeft, 0, area.width() - textLeft, area.height());

    // The thin line at column 80.
    if (!wordWrap_) {
        // Measured from where the row starts, 640 pixels further right for columns of 8. The line
        // is left out where it would fall into the gutter or past the right edge, and is drawn
        // before the rows so that text lies over it.
        const int x = x0 + kRightEdgeColumn * charWidth_;
        if (x > textLeft && x < area.width()) {
            painter.setPen(colours.edgeLine);
            painter.drawLine(x, 0, x, area.height());
        }
    }

    const std::vector<Row> rows = screen.visibleRows();
    const TextPosition begin = selectionBegin();
    const TextPosition end = selectionEnd();
    painter.setClipRect(textArea);
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row &row = rows[i];
        // The selected part of the row, the line's break shown as one more
        // column where the selection goes on past it.
        int64_t from = 0;
        int64_t to = 0;
        bool breakSelected = false;
        if (selAvail() && row.line >= begin.line && row.line <= end.line) {
            // Columns count from 1, units from 0. Take a line wrapped into units 0 to 80 and 80 to
            // 160, selected from column 101 on: the first row gets from 100 and to 80, so nothing;
            // the second gets 100 to 160, passed to drawRow as 20 to 80.
            from = std::max(row.from, row.line == begin.line ? begin.column - 1 : 0);
            to = row.line == end.line ? std::min(row.to, end.column - 1) : row.to;
            // Only the last row of a wrapped line stands before the break; the rows above it
            // simply continue.
            breakSelected = row.line < end.line && row.lastOfLine;
            if (to < from || (to == from && !breakSelected)) {
                from = to = row.from;
                breakSelected = false;
            }
        }
        painter.setPen(colours.text);
        drawRow(painter, row, int(i) * lineHeight_, from - row.from, std::max(from, to) - row.from, breakSelected);
    }

    // The caret: a thin bar left of the unit it stands before.
    if (caretShown_ && hasFocus() && lineCount() > 0) {
        // A caret scrolled left of the text would otherwise appear at the gutter, so it is not
        // drawn.
        if (const std::optional<QPoint> at = screen.pointOf(caret_); at && at->x() >= textLeft)
            painter.fillRect(QRect(at->x() - 1, at->y(), 2, lineHeight_), colours.caret);
    }

    // The gutter with the line numbers, on top of any text scrolled under it.
    painter.setClipping(false);
    painter.fillRect(QRect(0, 0, gutter, area.height()), colours.gutterBackground);
    painter.setPen(colours.gutterLine);
    painter.drawLine(gutter - 1, 0, gutter - 1, area.height());
    painter.setPen(colours.gutterText);
    int64_t numbered = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        // A number stands only beside the row that begins its line; the further rows of a wrapped
        // line start at a later unit and get none. Lines count from 1, so the initial 0 matches no
        // line.
        if (rows[i].from != 0 || rows[i].line == numbered)
            continue;
        numbered = rows[i].line;
        painter.drawText(QRect(0, int(i) * lineHeight_, gutter - charWidth_, lineHeight_),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(rows[i].line));
    }
}

// ---- Keyboard and mouse ----

void LargeTextView::copySelection()
{
    if (!selAvail())
        return;
    // The size is taken from byte offsets, before selText() decodes anything. Exactly kCopyLimit
    // bytes are still copied.
    if (selLength() > kCopyLimit) {
        emit copyRefused();
        return;
    }
    QApplication::clipboard()->setText(selText());
}

void LargeTextView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        return;
    }
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    const int64_t lines = lineCount();
    TextPosition to = caret_;
    switch (event->key()) {
    case Qt::Key_Left:
        // Left in column 1 goes to the end of the line above; at the very start of the text the
        // target stays as it is.
        if (to.column > 1) {
            --to.column; // the caret rule takes it to the cell's start
        } else if (to.line > 1) {
            --to.line;
            to.column = lineLength(to.line) + 1;
        }
        break;
    case Qt::Key_Right:
        // Past the whole cell.
        to = text_.nextCharacterStart(to);
        break;
    case Qt::Key_Up: --to.line; break;
    case Qt::Key_Down: ++to.line; break;
    case Qt::Key_PageUp:
        to.line -= linesInWindow();
        scrollToTop(scroll_.topLine - linesInWindow());
        break;
    case Qt::Key_PageDown:
        to.line += linesInWindow();
        scrollToTop(scroll_.topLine + linesInWindow());
        break;
    case Qt::Key_Home:
        to = control ? TextPosition{} : TextPosition{1, to.line};
        break;
    case Qt::Key_End:
        if (control)
            to = lines == 0 ? TextPosition{} : TextPosition{lineLength(lines) + 1, lines};
        else
            to.column = lineLength(to.line) + 1;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // With nothing selected yet, the selection starts where the caret stands now, so this has to
    // run before moveCaret changes it. An existing selection keeps its anchor and is stretched or
    // shrunk from there.
    if (extend && !selAvail())
        anchor_ = selectionRule(caret_);
    moveCaret(to, extend);
    event->accept();
}

void LargeTextView::keyReleaseEvent(QKeyEvent *event)
{
    if (!event->isAutoRepeat())
        emit keyReleased(event->key());
    QAbstractScrollArea::keyReleaseEvent(event);
}

void LargeTextView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    leftPressed_ = true;
    afterDoubleClick_ = false;
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    if (extend && !selAvail())
        anchor_ = selectionRule(caret_);
    moveCaret(positionAt(event->position().toPoint()), extend);
}

void LargeTextView::mouseMoveEvent(QMouseEvent *event)
{
    // After a double-click the button is still down, and a slight movement would otherwise replace
    // the selected word with a dragged selection.
    if (!leftPressed_ || !(event->buttons() & Qt::LeftButton) || afterDoubleClick_)
        return;
    QPoint point = event->position().toPoint();
    // Dragging past the top or the bottom scrolls one line per move.
    if (point.y() < 0 && scroll_.topLine > 1)
        scrollToTop(scroll_.topLine - 1);
    else if (point.y() >= viewport()->height() && scroll_.topLine < rowGeometry().maxTopLine())
        scrollToTop(scroll_.topLine + 1);
    // Comes after the scrolling, so that the row at the window's edge is the one just brought in.
    // In a window 400 pixels high, y 430 becomes 399.
    point.setY(std::clamp(point.y(), 0, viewport()->height() - 1));
    moveCaret(positionAt(point), true);
}

void LargeTextView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    // Remembered before it is cleared: a release whose press was not on the view is no click.
    // Neither is the release that ends a double-click, nor one outside the viewport.
    const bool wasPressed = leftPressed_;
    leftPressed_ = false;
    if (wasPressed && !afterDoubleClick_ && viewport()->rect().contains(event->position().toPoint()))
        emit clicked();
    afterDoubleClick_ = false;
}

void LargeTextView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    // Qt sends the double-click in place of the second press, so the press is noted here too. The
    // word is selected before the signal goes out, so receivers find it in place.
    leftPressed_ = true;
    afterDoubleClick_ = true;
    selectWordAt(positionAt(event->position().toPoint()));
    emit doubleClicked();
}

void LargeTextView::selectWordAt(TextPosition position)
{
    if (lineCount() == 0)
        return;
    const int64_t line = position.line;
    // Capped at the column, which is enough to tell whether the position lies in the line. Column
    // 5 of a long line gives length 5 and unit 4; column 20 of a line of 10 units gives length 10,
    // and the unit is taken back to 9, the last one.
    const int64_t length = text_.lineLengthUpTo(line, position.column);
    if (length == 0)
        return;
    int64_t from = std::min<int64_t>(position.column - 1, length);
    if (from == length)
        --from;
    int64_t to = from + 1;
    // The word is read piece by piece around the unit, never the whole line.
    constexpr int64_t kPiece = 4096;
    // Any other unit, such as a space or a bracket, is selected alone.
    if (isWordUnit(text_.lineUnits(line, from, 1).at(0))) {
        for (bool more = true; more && from > 0;) {
            const int64_t pieceFrom = std::max<int64_t>(0, from - kPiece);
            const QString piece = text_.lineUnits(line, pieceFrom, from - pieceFrom);
            qsizetype i = piece.size();
            while (i > 0 && isWordUnit(piece.at(i - 1)))
                --i;
            // A piece made up of word units alone means the word may begin further left. From unit
            // 5000 of one long word, the first piece takes the start to 904 and the second to 0,
            // where the loop ends.
            more = i == 0;
            from = pieceFrom + i;
        }
        for (bool more = true; more;) {
            const QString piece = text_.lineUnits(line, to, kPiece);
            qsizetype i = 0;
            while (i < piece.size() && isWordUnit(piece.at(i)))
                ++i;
            to += i;
            // A piece cut short by the line's end holds fewer than kPiece units, so the loop ends
            // there as well as at the first unit outside the word.
            more = i == kPiece;
        }
    }
    // Back from units to columns: units 4 up to but not including 9 become anchor column 5 and
    // caret column 10. The anchor is set first because moveCaret with extend leaves it alone.
    anchor_ = selectionRule({from + 1, line});
    moveCaret({to + 1, line}, true);
}

} // namespace corvane
