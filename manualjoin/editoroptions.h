#pragma once
// The editing options of the editable view that its component does not offer
// as they are wanted: the enhanced End key, smart tabs, a hint naming the top
// line while the vertical scroll bar is dragged, and paging through the
// scroll bar by one line less than a window (the page keys already do so).
class QKeyEvent;
class QsciScintilla;

namespace corvane {

// End and Tab as the options have them. False for other keys, and where the
// component's own handling applies (a Tab with nothing to align to, for
// instance).
bool handleOptionKey(QsciScintilla &editor, const QKeyEvent &event);

// The scroll hint and paging by one line less.
void applyScrollBarOptions(QsciScintilla &editor);

} // namespace corvane
