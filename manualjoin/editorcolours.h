#pragma once
// The manual join editor in the palette's colours (widgets/viewcolours.h): its
// text, selection, line numbers, the line at column 80 and the caret, kept
// up to date when the palette changes.
class QsciScintilla;

namespace corvane {

void followPaletteColours(QsciScintilla &editor);

} // namespace corvane
