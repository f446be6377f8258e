#pragma once
// Accessibility of the editable view's component without its cost while no
// assistive technology runs. QScintilla counts the characters from the start
// of the text to the place of every caret move and of every inserted or
// deleted piece of text, to report it to assistive technology; near the end
// of a big text that is a good part of a second per key press. And Qt makes
// the accessible interfaces of shown widgets even when nothing uses them.
// So while no assistive technology runs, the component gets a plain
// interface (its name and its role as editable text) and reports no inserted
// or deleted text to its container. Once one starts, the plain interfaces go,
// the next query makes QScintilla's full one, and every change is reported.
// The component still reports each change before it happens.
class QsciScintilla;

namespace corvane {

void usePlainAccessibilityWhileUnused(QsciScintilla *component);

// Assistive technology started or stopped. Qt reports it through an
// activation observer.
void assistiveTechnologyChanged(bool active);

} // namespace corvane
