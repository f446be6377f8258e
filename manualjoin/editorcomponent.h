#pragma once
// The editor component of the editable view (QScintilla) as the view uses it,
// and the reading of its bytes: drag-and-drop editing switched off (no text
// is dragged out of a selection and nothing is dropped in), input methods see
// the caret's line around it, the clipboard carries lone surrogates, and
// each lone surrogate is kept whole while the user moves and edits
// (manualjoin/lonesurrogates.h).
#include <Qsci/qsciscintilla.h>

#include <QString>
#include <cstdint>
#include <vector>

namespace corvane {

class EditorComponent : public QsciScintilla {
public:
    using QsciScintilla::QsciScintilla;

    // Set when text that may hold lone surrogates goes in; until then the
    // component goes without the watch over them.
    void mayHoldLoneSurrogates(bool may) { loneSurrogates_ = may; }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    QMimeData *toMimeData(const QByteArray &text, bool rectangular) const override;
    QByteArray fromMimeData(const QMimeData *source, bool &rectangular) const override;

private:
    // Runs an input handler; with lone surrogates about, keeps them whole.
    template <typename Handle> void keepingSurrogatesWhole(Handle handle);

    // Pasted text may bring lone surrogates too.
    mutable bool loneSurrogates_ = false;
};

// ---- The component's bytes ----

struct LineBytes {
    long start;
    long end; // before the line break
};
// Line `line` (from 1).
LineBytes lineBytes(const QsciScintilla &editor, int64_t line);
const char *rangePointer(const QsciScintilla &editor, long start, long length);
QString textOfRange(const QsciScintilla &editor, long start, long end);

struct ByteRange {
    long start;
    long end;
};
// The selections in text order.
std::vector<ByteRange> selectionRanges(const QsciScintilla &editor);

} // namespace corvane
