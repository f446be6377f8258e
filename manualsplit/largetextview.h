#pragma once
// A read-only view of a large text file: it draws only the lines in sight,
// with line numbers in a gutter, a fixed-width font, tabs every 8 columns, rows
// of right-to-left text as their readers read them (shapedrows.h), a
// thin line at column 80 and the selection on black (in colours that follow
// the palette: widgets/viewcolours.h). The caret blinks and may
// stand right of a line's end (up to column 1025 while long lines are not
// wrapped). Mouse: click, drag and Shift+click select, a double-click selects
// a word. Keys: arrows, Home, End, Page Up/Down, Ctrl+Home/End, each with
// Shift to select; Ctrl+C copies the selection, up to a limit.
//
// The operations the manual split page uses keep the names of its text view:
// loadFromFile (Lines.LoadFromFile), lineCount (Lines.Count), caretXY,
// setCaretX/Y, gotoLineAndCenter, linesInWindow, byteOffset (the position's
// exact byte offset in the file, where a character index would count
// characters), selectAll, setSelStart/setSelEnd (by position), selLength (in
// bytes), selAvail, clearSelection, clear and wordWrap.
#include "manualsplit/largetext.h"
#include "manualsplit/rowgeometry.h"
#include "manualsplit/shapedrows.h"
#include "manualsplit/wrappedlines.h"

#include <QAbstractScrollArea>
#include <QTimer>
#include <optional>
#include <vector>

namespace corvane {

class LargeTextView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit LargeTextView(QWidget *parent = nullptr);

    // ---- The text ----
    // Replaces the text with the file's. Raises "Cannot open file ..." and
    // then keeps the text it had.
    void loadFromFile(const QString &path);
    // Shows a file read and indexed elsewhere (LargeText::readOpened).
    void adopt(LoadedText loaded);
    // Removes all lines.
    void clear();
    int64_t lineCount() const { return text_.lineCount(); }
    // No lines, or a single empty one.
    bool textIsEmpty() const { return text_.textIsEmpty(); }
    int64_t lineLength(int64_t line) const;
    // min(lineLength(line), limit), without walking a long line to its end.
    int64_t lineLengthUpTo(int64_t line, int64_t limit) const;
    const LargeText &text() const { return text_; }

    // ---- Caret and scrolling ----
    TextPosition caretXY() const { return caret_; }
    // Moves the caret (the caret rule applies), empties the selection there
    // and scrolls just enough to show the caret.
    void setCaretX(int64_t column);
    void setCaretY(int64_t line);
    // Caret to column 1 of the line, nothing selected; a line out of sight
    // comes into view near the middle of the window.
    void gotoLineAndCenter(int64_t line);
    // Whole lines the window shows.
    int linesInWindow() const { return rowGeometry().linesInWindow(); }
    int64_t topLine() const { return scroll_.topLine; }

    // ---- Byte offsets ----
    // The position's exact byte offset in the file (see LargeText).
    int64_t byteOffset(TextPosition position) const { return text_.byteOffset(position); }

    // ---- Selection ----
    // From (1, 1) to the end of the last line, caret there, however far right
    // that is: all that remains, to the end of the file (also the bytes of a
    // mark with no text after it).
    void selectAll();
    // Caret to the position (caret rule), selection empty there.
    void setSelStart(TextPosition position);
    // The selection's far end to the position (selection rule); the caret
    // and the anchor stay.
    void setSelEnd(TextPosition position);
    TextPosition selectionBegin() const { return std::min(anchor_, farEnd_); }
    TextPosition selectionEnd() const { return std::max(anchor_, farEnd_); }
    bool selAvail() const
    {
        return anchor_ != farEnd_ || (selectedToEnd_ && text_.startOffset() < text_.fileSize());
    }
    // Bytes of the file between the selection's begin and end; 0 with none.
    int64_t selLength() const;
    // Removes the text from the start of the view to the selection's end
    // (the selections cut from this view begin at the start), after Select
    // All everything; the caret goes to (1, 1) and nothing is selected.
    // Nothing happens without a selection.
    void clearSelection();
    // The selected text, CR LF between lines.
    QString selText() const;
    // Ctrl+C copies a selection of at most this many bytes of the file; a
    // larger one would keep the window from answering while it is decoded
    // and take several times its size in memory.
    static constexpr int64_t kCopyLimit = int64_t(4) << 20;

    // The caret and the selection, to be put back as they were.
    struct Selection {
        TextPosition caret;
        TextPosition anchor;
        TextPosition farEnd;
        bool toEnd = false;
    };
    Selection selection() const { return {caret_, anchor_, farEnd_, selectedToEnd_}; }
    void restoreSelection(const Selection &selection);

    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);

signals:
    // A left press and release both on the view (not after a double-click).
    void clicked();
    // A word was selected with a double-click.
    void doubleClicked();
    // Ctrl+C found more than kCopyLimit bytes selected and copied nothing.
    void copyRefused();
    // Any key released (auto-repeat aside).
    void keyReleased(int key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

public:
    using Row = ScreenRow;
    // The rows in sight, from the top of the window down.
    std::vector<Row> visibleRows() const { return rowGeometry().visibleRows(); }
    // The pixel in the window where a position is drawn (its left edge, the
    // row's top); nothing when it is out of sight.
    std::optional<QPoint> pointOf(TextPosition position) const { return rowGeometry().pointOf(position); }
    // The position that a pixel in the window stands for (caret rule applied).
    TextPosition positionAt(QPoint point) const { return rowGeometry().positionAt(point); }

private:
    // Where the rows stand for the window's size and scroll state now.
    RowGeometry rowGeometry() const;
    TextPosition caretRule(TextPosition position) const { return rowGeometry().caretRule(position); }
    TextPosition selectionRule(TextPosition position) const;
    // Caret to the position, selection empty there or (extend) stretched
    // from the anchor to it; then scrolls to show the caret.
    void moveCaret(TextPosition position, bool extend);
    void ensureCaretVisible();
    // Caret at (1, 1), nothing selected, the view scrolled to the top left.
    void showFromStart();
    void scrollTo(ScrollState scroll);
    void scrollToTop(int64_t line) { scrollTo(rowGeometry().scrolledTo(line)); }
    // The top line shown for a position of the vertical scroll bar.
    int64_t topLineAt(int scrollValue) const;
    void updateScrollBars();
    void onVerticalScroll(int value);
    void onHorizontalScroll(int value);
    void restartBlink();
    void copySelection();
    void selectWordAt(TextPosition position);
    // Draws a row, the units [selectedFrom, selectedTo) of it (from the
    // row's start) in the selection's colours; `breakSelected` also marks
    // the line's break after it.
    void drawRow(QPainter &painter, const Row &row, int y, int64_t selectedFrom, int64_t selectedTo,
                 bool breakSelected) const;

    LargeText text_;
    mutable WrappedLines wrapped_{text_};
    mutable ShapedRows shapedRows_;
    TextPosition caret_;
    TextPosition anchor_;
    TextPosition farEnd_;
    bool selectedToEnd_ = false; // by Select All, until the selection changes
    bool wordWrap_ = false;
    ScrollState scroll_;
    int64_t scrollScale_ = 1; // lines per scroll bar step, for more lines than a scroll bar counts
    int charWidth_ = 8;
    int lineHeight_ = 16;
    int ascent_ = 12;
    bool caretShown_ = true;
    QTimer blink_;
    bool leftPressed_ = false;
    bool afterDoubleClick_ = false;
    bool updatingScrollBars_ = false;
};

} // namespace corvane
