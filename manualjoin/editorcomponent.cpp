#include "manualjoin/editorcomponent.h"

#include "manualjoin/componentcalls.h"
#include "manualjoin/editorencoding.h"
#include "manualjoin/editoroptions.h"
#include "manualjoin/lonesurrogates.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <algorithm>

namespace corvane {

namespace {
using Sci = QsciScintillaBase;
// The margins the component has beside the text.
constexpr unsigned long kMargins = 5;
} // namespace

// ---- The component's bytes ----

LineBytes lineBytes(const QsciScintilla &editor, int64_t line)
{
    const unsigned long index = static_cast<unsigned long>(line - 1);
    return {editor.SendScintilla(Sci::SCI_POSITIONFROMLINE, index), editor.SendScintilla(Sci::SCI_GETLINEENDPOSITION, index)};
}

const char *rangePointer(const QsciScintilla &editor, long start, long length)
{
    return componentBytes(editor, start, length);
}

QString textOfRange(const QsciScintilla &editor, long start, long end)
{
    if (end <= start)
        return {};
    return decodeEditorBytes(rangePointer(editor, start, end - start), end - start);
}

std::vector<ByteRange> selectionRanges(const QsciScintilla &editor)
{
    std::vector<ByteRange> ranges;
    const long count = editor.SendScintilla(Sci::SCI_GETSELECTIONS);
    for (long i = 0; i < count; ++i)
        ranges.push_back({editor.SendScintilla(Sci::SCI_GETSELECTIONNSTART, static_cast<unsigned long>(i)),
                          editor.SendScintilla(Sci::SCI_GETSELECTIONNEND, static_cast<unsigned long>(i))});
    std::sort(ranges.begin(), ranges.end(), [](const ByteRange &a, const ByteRange &b) { return a.start < b.start; });
    return ranges;
}

// ---- The component ----

// The component offers input methods the whole paragraph around the caret,
// which in a text without blank lines is all of it: every caret move in a
// big text then copied the text. The caret's line is the context here, and
// positions count UTF-16 units from its start.
QVariant EditorComponent::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query != Qt::ImSurroundingText && query != Qt::ImCursorPosition && query != Qt::ImAnchorPosition
        && query != Qt::ImCurrentSelection)
        return QsciScintilla::inputMethodQuery(query);
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const LineBytes line = lineBytes(*this, SendScintilla(SCI_LINEFROMPOSITION, caret) + 1);
    const auto withinLine = [&line](long byte) { return std::clamp(byte, line.start, line.end); };
    switch (query) {
    case Qt::ImSurroundingText:
        return textOfRange(*this, line.start, line.end);
    case Qt::ImCurrentSelection:
        return textOfRange(*this, withinLine(SendScintilla(SCI_GETSELECTIONSTART)),
                           withinLine(SendScintilla(SCI_GETSELECTIONEND)));
    default: {
        const long at = withinLine(query == Qt::ImCursorPosition ? caret : SendScintilla(SCI_GETANCHOR));
        return int(editorUnitsOf(rangePointer(*this, line.start, at - line.start), at - line.start));
    }
    }
}

template <typename Handle> void EditorComponent::keepingSurrogatesWhole(Handle handle)
{
    if (!loneSurrogates_) {
        handle();
        return;
    }
    const long caretBefore = SendScintilla(SCI_GETCURRENTPOS);
    // An edit next to a lone surrogate and the removal of what it left of
    // one are one step to undo.
    const bool touching = selectionTouchesLoneSurrogate(*this);
    if (touching)
        SendScintilla(SCI_BEGINUNDOACTION);
    handle();
    if (touching) {
        removeBrokenSurrogates(*this);
        SendScintilla(SCI_ENDUNDOACTION);
    }
    moveSelectionOutOfLoneSurrogates(*this, SendScintilla(SCI_GETCURRENTPOS) >= caretBefore);
}

void EditorComponent::keyPressEvent(QKeyEvent *event)
{
    keepingSurrogatesWhole([&] {
        if (handleOptionKey(*this, *event))
            event->accept();
        else
            QsciScintilla::keyPressEvent(event);
    });
}

void EditorComponent::inputMethodEvent(QInputMethodEvent *event)
{
    keepingSurrogatesWhole([&] { QsciScintilla::inputMethodEvent(event); });
}

void EditorComponent::mousePressEvent(QMouseEvent *event)
{
    // A press inside the selection would start dragging it; with the
    // selection gone first, the press is an ordinary click.
    if (event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier)
        && SendScintilla(SCI_GETSELECTIONSTART) != SendScintilla(SCI_GETSELECTIONEND))
        SendScintilla(SCI_SETEMPTYSELECTION, SendScintilla(SCI_GETCURRENTPOS));
    // The middle button pastes where it is pressed: never inside a lone
    // surrogate, so the press is moved to its start.
    if (loneSurrogates_ && event->button() == Qt::MiddleButton) {
        const long at = SendScintilla(SCI_POSITIONFROMPOINT, static_cast<unsigned long>(event->position().x()),
                                      static_cast<long>(event->position().y()));
        const long start = loneSurrogateAround(*this, at);
        if (start >= 0) {
            const QPointF moved(SendScintilla(SCI_POINTXFROMPOSITION, 0UL, start), event->position().y());
            QMouseEvent press(event->type(), moved, mapToGlobal(moved), event->button(), event->buttons(),
                              event->modifiers());
            keepingSurrogatesWhole([&] { QsciScintilla::mousePressEvent(&press); });
            return;
        }
    }
    keepingSurrogatesWhole([&] { QsciScintilla::mousePressEvent(event); });
}

void EditorComponent::mouseMoveEvent(QMouseEvent *event)
{
    keepingSurrogatesWhole([&] { QsciScintilla::mouseMoveEvent(event); });
}

void EditorComponent::mouseReleaseEvent(QMouseEvent *event)
{
    keepingSurrogatesWhole([&] { QsciScintilla::mouseReleaseEvent(event); });
}

void EditorComponent::mouseDoubleClickEvent(QMouseEvent *event)
{
    keepingSurrogatesWhole([&] { QsciScintilla::mouseDoubleClickEvent(event); });
}

void EditorComponent::paintEvent(QPaintEvent *event)
{
    QsciScintilla::paintEvent(event);
    // Once the component has drawn the box of a control character (or of a
    // byte that starts no character) it draws the rest of the text with its
    // clip switched off, so the part of a run of text scrolled out to the
    // left of the text lands on the line numbers. Scrolled sideways, the
    // gutter is drawn again over it.
    if (SendScintilla(SCI_GETXOFFSET) <= 0)
        return;
    long textStart = SendScintilla(SCI_GETMARGINLEFT);
    for (unsigned long margin = 0; margin < kMargins; ++margin)
        textStart += SendScintilla(SCI_GETMARGINWIDTHN, margin);
    const QRect gutter = event->rect() & QRect(0, 0, int(textStart), viewport()->height());
    if (gutter.isEmpty())
        return;
    QPaintEvent again(gutter);
    QsciScintilla::paintEvent(&again);
}

void EditorComponent::dragEnterEvent(QDragEnterEvent *event) { event->ignore(); }
void EditorComponent::dragMoveEvent(QDragMoveEvent *event) { event->ignore(); }
void EditorComponent::dropEvent(QDropEvent *event) { event->ignore(); }

// Copied text keeps its lone surrogates as units, which this program's own
// pastes take back; other programs get what the system makes of them.
QMimeData *EditorComponent::toMimeData(const QByteArray &text, bool rectangular) const
{
    QMimeData *mime = QsciScintilla::toMimeData(text, rectangular);
    mime->setText(decodeEditorBytes(text.constData(), text.size()));
    return mime;
}

QByteArray EditorComponent::fromMimeData(const QMimeData *source, bool &rectangular) const
{
    QsciScintilla::fromMimeData(source, rectangular);
    const QByteArray bytes = editorBytesOf(source->text());
    if (holdsLoneSurrogate(bytes.constData(), bytes.size()))
        loneSurrogates_ = true;
    return bytes;
}

} // namespace corvane
