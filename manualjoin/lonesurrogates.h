#pragma once
// Keeps each lone surrogate of the editable view whole. The view holds one as
// three bytes (manualjoin/editorencoding.h) that its component takes for
// three broken characters: it would put the caret between them, and Backspace,
// Delete or typing over them in overtype mode would take away one byte at a
// time, leaving bytes that stand for no unit at all. So, around each key,
// click or input-method event while the view may hold lone surrogates:
// selection ends that fall inside one are moved to its start or end, and
// after an edit next to one the bytes it left of it are removed too, in the
// same undoable step: a lone surrogate goes as one character, as any other.
#include <Qsci/qsciscintillabase.h>

namespace corvane {

// Whether the byte at `position` stands inside a lone surrogate's three: the
// position of its first byte, or -1.
long loneSurrogateAround(const QsciScintillaBase &editor, long position);

// Whether an end of some selection touches a lone surrogate (stands at its
// start, inside it or at its end).
bool selectionTouchesLoneSurrogate(const QsciScintillaBase &editor);

// Moves every selection end that stands inside a lone surrogate to its end
// (`forward`) or its start.
void moveSelectionOutOfLoneSurrogates(QsciScintillaBase &editor, bool forward);

// Removes the bytes around each selection end that start no character (what
// an edit left of a lone surrogate); true when there were any.
bool removeBrokenSurrogates(QsciScintillaBase &editor);

// Whether the bytes hold a lone surrogate.
bool holdsLoneSurrogate(const char *bytes, int64_t size);

} // namespace corvane
