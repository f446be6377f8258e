#pragma once
// The accessible interface of the editable view's component. QScintilla's own
// interface counts the characters from the start of the text to the caret
// after every move of the caret, which in a big text takes a good part of a
// second per key press near its end; and Qt creates the accessible interfaces
// of shown widgets even when no assistive technology is running. While none
// runs, the component therefore gets a plain interface, its name and its role
// as editable text; once one starts, the next query gets QScintilla's full
// interface.
class QsciScintilla;

namespace corvane {

void usePlainAccessibilityWhileUnused(QsciScintilla *component);

// Assistive technology started or stopped. Qt reports it through an
// activation observer; when it starts, the plain interfaces made so far go.
void assistiveTechnologyChanged(bool active);

} // namespace corvane
