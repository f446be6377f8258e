#pragma once
// Where two editing keys of the editable view lead within lines of its
// component's UTF-8 bytes. Blanks are spaces and tabs.
#include <cstdint>

namespace corvane {

// The enhanced End key: from anywhere in a line to the end of its text
// without trailing blanks; from there to the line's real end. A line of
// blanks only has its real end alone. Offsets are bytes from the line's start.
int64_t enhancedEndTarget(const char *line, int64_t size, int64_t caret);

// Smart tabs: the display column (from 0; a tab reaches the next multiple of
// the tab width, any other character takes one column) of the first word
// start in the line above that lies right of `column`, or -1 when that line
// reaches no further. A word starts where a non-blank follows a blank or the
// line's start.
int64_t nextWordStartColumn(const char *above, int64_t size, int64_t column, int tabWidth);

} // namespace corvane
