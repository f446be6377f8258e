/*
 * Presents the lines in sight of a large text view to assistive tools as one read-only text.
 * Queries about text, caret, selection or geometry build a fresh snapshot of those lines and
 * convert between its offsets and the view's line and column positions. Offsets therefore count
 * from the first line shown, not from the file's start, and mean something else once the view
 * scrolls. After a change, the announcing function compares a snapshot with what the accessible
 * object last told and sends events for the differences. The factory has to be installed before Qt
 * first makes an accessible object for a view; otherwise nothing is announced.
 */
#include "manualsplit/largetextaccessible.h"

#include "manualsplit/largetextview.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <algorithm>
#include <vector>

namespace corvane {

namespace {

// A line longer than this is handed over cut short: more than a window
// shows, even with word wrap.
constexpr int64_t kMaxUnitsPerLine = 8192;

// The lines in sight as one text, lines joined by "\n".
struct ShownText {
    QString text;
    int64_t firstLine = 1;
    std::vector<int> lineStarts; // offset in `text` of each line shown

    // The offset of the line's "\n", or the text's end for the last line. For "ab\ncde" the starts
    // are 0 and 3 and the ends 2 and 6.
    int lineEnd(size_t index) const
    {
        return index + 1 < lineStarts.size() ? lineStarts[index + 1] - 1 : int(text.size());
    }

    // The offset of a position; positions above or below the lines shown
    // stand at the start or the end, a column right of a line's end at its end.
    int offsetOf(TextPosition position) const
    {
        if (lineStarts.empty() || position.line < firstLine)
            return 0;
        const size_t index = size_t(position.line - firstLine);
        if (index >= lineStarts.size())
            return int(text.size());
        return int(std::min<int64_t>(lineStarts[index] + position.column - 1, lineEnd(index)));
    }

    TextPosition positionOf(int offset) const
    {
        if (lineStarts.empty())
            return {};
        // The first start is 0 and the offset is clamped to at least 0, so upper_bound never
        // returns the beginning and the index cannot wrap. In "ab\ncde", offset 4 gives the second
        // line, column 2; offset 2, the "\n" itself, gives the first line, column 3.
        offset = std::clamp(offset, 0, int(text.size()));
        const auto after = std::upper_bound(lineStarts.begin(), lineStarts.end(), offset);
        const size_t index = size_t(after - lineStarts.begin()) - 1;
        return {offset - lineStarts[index] + 1, firstLine + int64_t(index)};
    }
};

ShownText shownTextOf(const LargeTextView &view)
{
    ShownText shown;
    const std::vector<LargeTextView::Row> rows = view.visibleRows();
    if (rows.empty())
        return shown;
    shown.firstLine = rows.front().line;
    // Goes by line numbers, not rows, so a line wrapped over several rows is added once and from
    // its first unit.
    for (int64_t line = shown.firstLine; line <= rows.back().line; ++line) {
        if (line > shown.firstLine)
            shown.text += QLatin1Char('\n');
        shown.lineStarts.push_back(int(shown.text.size()));
        shown.text += view.text().lineText(line, kMaxUnitsPerLine);
    }
    return shown;
}

class LargeTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit LargeTextAccessible(LargeTextView *view) : QAccessibleWidget(view, QAccessible::EditableText) {}

    LargeTextView &view() const { return *static_cast<LargeTextView *>(object()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast has to come before the conversion to void*: with two base classes the text
        // interface lies at another address than the object.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return shownTextOf(view()).text;
        return QAccessibleWidget::text(kind);
    }

    // ---- Text ----
    QString text(int startOffset, int endOffset) const override
    {
        const QString shown = shownTextOf(view()).text;
        const int from = std::clamp(startOffset, 0, int(shown.size()));
        // A reversed range gives an empty text; a length of -1 would make mid return all the rest.
        const int to = std::clamp(endOffset, from, int(shown.size()));
        return shown.mid(from, to - from);
    }
    int characterCount() const override { return int(shownTextOf(view()).text.size()); }

    // ---- Caret and selection ----
    int cursorPosition() const override { return shownTextOf(view()).offsetOf(view().caretXY()); }
    void setCursorPosition(int position) override
    {
        view().setSelStart(shownTextOf(view()).positionOf(position));
    }
    int selectionCount() const override { return view().selAvail() ? 1 : 0; }
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !view().selAvail())
            return;
        const ShownText shown = shownTextOf(view());
        *startOffset = shown.offsetOf(view().selectionBegin());
        *endOffset = shown.offsetOf(view().selectionEnd());
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex != 0)
            return;
        // Both offsets are converted with the one snapshot, taken before the view is touched, so
        // they refer to the same lines even if setting the start moves the view.
        const ShownText shown = shownTextOf(view());
        view().setSelStart(shown.positionOf(startOffset));
        view().setSelEnd(shown.positionOf(endOffset));
    }
    // There is only one selection, so adding one replaces it.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            view().setSelStart(view().caretXY());
    }

    // ---- Geometry ----
    QRect characterRect(int offset) const override
    {
        // A position without a point in the view gives an empty rectangle. The width is that of an
        // "M", whatever the character.
        const std::optional<QPoint> at = view().pointOf(shownTextOf(view()).positionOf(offset));
        if (!at)
            return {};
        const QFontMetrics metrics(view().font());
        const QPoint screen = view().viewport()->mapToGlobal(*at);
        return QRect(screen, QSize(metrics.horizontalAdvance(QLatin1Char('M')), metrics.height()));
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint inView = view().viewport()->mapFromGlobal(point);
        if (!view().viewport()->rect().contains(inView))
            return -1;
        return shownTextOf(view()).offsetOf(view().positionAt(inView));
    }
    // All the text handed over is in sight already.
    void scrollToSubstring(int, int) override {}
    // Reports one run without attributes over the whole text, so a caller stepping from run to run
    // is done after the first.
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

    // What the last events told, so that only changes are announced.
    QString announcedText;
    // No real offset is -1, so the first caret is announced even at 0.
    int announcedCaret = -1;
    std::pair<int, int> announcedSelection{0, 0};
};

AccessibleAnnouncer announcerOverride = nullptr;

// The event lives on the caller's stack, so a receiver must not keep the pointer after the call.
void announce(QAccessibleEvent &event)
{
    if (announcerOverride)
        announcerOverride(&event);
    else
        QAccessible::updateAccessibility(&event);
}

QAccessibleInterface *largeTextFactory(const QString &className, QObject *object)
{
    if (className != QLatin1String(LargeTextView::staticMetaObject.className()))
        return nullptr;
    auto *view = qobject_cast<LargeTextView *>(object);
    return view ? new LargeTextAccessible(view) : nullptr;
}

} // namespace

void installLargeTextAccessibility()
{
    // The static's initializer runs once, so repeated calls install the factory only once.
    static const bool installed = (QAccessible::installFactory(largeTextFactory), true);
    Q_UNUSED(installed);
}

void setAccessibleAnnouncer(AccessibleAnnouncer announcer) { announcerOverride = announcer; }

void announceAccessibleChanges(LargeTextView &view)
{
    // Building the snapshot decodes the lines in sight, so it is skipped when nobody listens.
    if (!announcerOverride && !QAccessible::isActive())
        return;
    // Qt keeps one accessible object per view, which is why the announced state survives between
    // calls.
    auto *accessible = dynamic_cast<LargeTextAccessible *>(QAccessible::queryAccessibleInterface(&view));
    if (!accessible)
        return;
    const ShownText shown = shownTextOf(view);
    // The text goes first, so that the caret and selection offsets sent after it refer to a text
    // already told. The event replaces the whole old text from offset 0, and has to be built
    // before the old text is overwritten.
    if (shown.text != accessible->announcedText) {
        QAccessibleTextUpdateEvent update(&view, 0, accessible->announcedText, shown.text);
        accessible->announcedText = shown.text;
        announce(update);
    }
    const int caret = shown.offsetOf(view.caretXY());
    if (caret != accessible->announcedCaret) {
        accessible->announcedCaret = caret;
        QAccessibleTextCursorEvent moved(&view, caret);
        announce(moved);
    }
    // No selection counts as {0, 0}; a selection wholly above the lines shown comes out the same.
    std::pair<int, int> selection{0, 0};
    if (view.selAvail())
        selection = {shown.offsetOf(view.selectionBegin()), shown.offsetOf(view.selectionEnd())};
    if (selection != accessible->announcedSelection) {
        accessible->announcedSelection = selection;
        QAccessibleTextSelectionEvent selected(&view, selection.first, selection.second);
        announce(selected);
    }
}

} // namespace corvane
