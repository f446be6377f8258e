/*
 * Colours the editor from its palette once at setup, then again on each palette change, which an
 * event filter on the editor notices.
 */
#include "manualjoin/editorcolours.h"

#include "widgets/viewcolours.h"

#include <Qsci/qsciscintilla.h>

#include <QEvent>

namespace corvane {

namespace {

void applyPaletteColours(QsciScintilla &editor)
{
    const ViewColours c = viewColours(editor.palette(), SelectionLook::System);
    editor.setPaper(c.background);
    editor.setColor(c.text);
    editor.setSelectionBackgroundColor(c.selectionBackground);
    editor.setSelectionForegroundColor(c.selectionText);
    editor.setMarginsBackgroundColor(c.gutterBackground);
    editor.setMarginsForegroundColor(c.gutterText);
    editor.setEdgeColor(c.edgeLine);
    editor.setCaretForegroundColor(c.caret);
}

class PaletteFollower : public QObject {
public:
    explicit PaletteFollower(QsciScintilla &editor) : QObject(&editor), editor_(editor)
    {
        editor.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sees the event before the editor does; returning false in every case lets the
        // editor handle it as well.
        if (watched == &editor_ && event->type() == QEvent::PaletteChange)
            applyPaletteColours(editor_);
        return false;
    }

private:
    QsciScintilla &editor_;
};

} // namespace

void followPaletteColours(QsciScintilla &editor)
{
    applyPaletteColours(editor);
    // The follower is a child of the editor and is deleted with it, so its reference is not used
    // after the editor is gone.
    new PaletteFollower(editor);
}

} // namespace corvane
