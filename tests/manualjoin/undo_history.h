#pragma once
// Reads back a view's undo history: the text after each Undo, until nothing is
// left to undo (at most 20 steps, so a history that never ends shows).
#include "manualjoin/editorview.h"

#include <QStringList>

namespace corvane::test {

inline QStringList undoAll(EditorView &view)
{
    QStringList texts;
    while (view.canUndo() && texts.size() < 20) {
        view.undo();
        texts << view.text();
    }
    return texts;
}

} // namespace corvane::test
