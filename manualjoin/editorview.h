#pragma once
// The editable text view of the manual join page: a QScintilla editor seen in
// this program's terms. Its text is a list of lines (a view that never held
// text has none); positions are (column, line) from 1 with the column counted
// in UTF-16 code units. The component's UTF-8 byte positions never leave this
// class.
//
// The editing options are fixed: Enter keeps the indentation of the nearest
// non-empty line above; Tab inserts blanks, up to the next word start of the
// line above where that line reaches so far; End first stops after the last
// non-blank of the line, then at its end; selected text cannot be dragged; a
// run of typing undoes as one step; the caret never stands right of a line's
// end; a page moves one line less than a window; dragging the scroll bar
// shows "Top Line: N". The view never reads a file: it saves as UTF-16
// little-endian text after the mark FF FE, CR LF between lines.
#include "manualjoin/editortext.h"
#include "textcore/positions.h"
#include "textcore/textfile.h"

#include <QWidget>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

class QsciScintilla;

namespace corvane {

class EditorComponent;

// How a big text goes into the view: in slices of about `sliceTime` each,
// with `between` run after each slice but the last (with the bytes put in so
// far) so that the window can answer meanwhile; it returns false to stop
// feeding, which leaves the text part way in (the window is closing). Without
// `between` the text goes in at once.
struct Feeding {
    std::function<bool(int64_t done)> between;
    std::chrono::milliseconds sliceTime{15};
};

class EditorView : public QWidget {
    Q_OBJECT
public:
    explicit EditorView(QWidget *parent = nullptr);
    ~EditorView() override;

    // ---- Lines ----
    // The number of lines; 0 for a view that never held text or was cleared.
    int64_t lineCount() const;
    // Line `number` (from 1); the empty text for a number out of range.
    QString line(int64_t number) const;
    QStringList lines() const;
    // Appends the lines after the last line, each a line of its own. Not
    // recorded in the undo history; caret, selection and scrolling stay.
    void addStrings(const QStringList &lines);
    // The same with the lines of a text read for the view.
    void addStrings(const EditorText &text, const Feeding &feeding = {});
    // Removes all lines and the undo and redo history.
    void clearAll();
    // The lines joined by CR LF, nothing after the last line.
    QString text() const;
    // The bytes the component holds for the text.
    int64_t byteSize() const;
    // Writes the lines by the saving rule (textcore/textfile.h) with the view's
    // settings. Raises "Cannot create file ...".
    void saveToFile(const QString &path) const;
    SaveEncoding saveEncoding() const { return SaveEncoding::Utf16LE; }
    LineBreakKind lineBreak() const { return LineBreakKind::CrLf; }

    // ---- Caret and selection ----
    TextPosition caretXY() const;
    // Moves the caret: the given coordinate replaced, the other kept, then
    // the caret rule; nothing selected; the view scrolls just enough to show
    // the caret.
    void setCaretX(int64_t column);
    void setCaretY(int64_t line);
    // Caret to column 1 of the line, nothing selected. A line out of sight is
    // scrolled as near the middle of the window as the scrolling allows; a
    // line in view causes no vertical scrolling.
    void gotoLineAndCenter(int64_t line);

    // Selects from (1, 1) to the end of the last line, caret there in view.
    void selectAll();
    // Selects from anchor to caret (each kept within the text).
    void setSelection(TextPosition anchor, TextPosition caret);
    bool selAvail() const;
    TextPosition blockBegin() const;
    TextPosition blockEnd() const;
    // The selected text, CR LF between lines.
    QString selText() const;
    // Replaces the selection (or inserts at the caret) with the text, each
    // CR LF, lone CR or lone LF starting a new line; the caret after it,
    // nothing selected. One undoable step, also when nothing changes. An
    // insertion where nothing was selected joins a run of typing that ended
    // at the caret, as typing one more character would. With several
    // selections (a block, or several carets) each one is replaced, as typing
    // replaces each, and the caret stands after the text that replaced the
    // main one.
    void setSelText(const QString &text);
    // The same with a text read for the view.
    void setSelText(const EditorText &text, const Feeding &feeding = {});
    // The selections, one per line of a block: (begin, end) in text order.
    std::vector<std::pair<TextPosition, TextPosition>> selections() const;
    // What selecting everything and writing the selected text back over
    // itself does: the text stays as it is, one more undoable step is
    // recorded (its undo changes nothing), and afterwards the caret stands
    // after the last character, scrolled into view, with nothing selected.
    // The history records the step without a copy of the text.
    void rewriteWholeText();

    // ---- Display ----
    bool wordWrap() const { return wordWrap_; }
    // Soft wrap at the window's edge. The line at the top stays at the top,
    // and a caret that was in view stays in view.
    void setWordWrap(bool on);
    // The text line at the top of the window (from 1).
    int64_t topLine() const;
    // Lines the window shows whole.
    int64_t linesInWindow() const;

    // ---- Undo ----
    bool canUndo() const;
    void undo();

    // The component itself, for key and mouse input in tests.
    QsciScintilla *component() const;

private:
    void appendBytes(const QByteArray &bytes, const Feeding &feeding);
    void replaceSelection(const QByteArray &bytes, const Feeding &feeding);
    // Text with lone surrogates makes the component keep them whole.
    void watchLoneSurrogatesIn(const QByteArray &bytes);
    // Puts the bytes in at the caret (or at the end of the text), slice by
    // slice; false when the feeding was stopped.
    bool feedBytes(const QByteArray &bytes, bool atEnd, const Feeding &feeding, int64_t &fed, int64_t total);
    void afterProgramEdit();
    int64_t byteOf(TextPosition position) const;
    TextPosition positionOfByte(int64_t byte) const;
    int64_t lineLength(int64_t line) const;
    TextPosition withinText(TextPosition position) const;
    void placeCaret(TextPosition position);
    bool caretInWindow() const;
    void useOwnDocument();
    void applyFixedLook();
    void updateGutterWidth();

    EditorComponent *editor_;
    // Scintilla always holds one line; this marks the view that holds none.
    bool noLines_ = true;
    bool wordWrap_ = false;
    bool gutterUpdatePending_ = false;
};

} // namespace corvane
