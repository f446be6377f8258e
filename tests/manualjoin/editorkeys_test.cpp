// Where the enhanced End key and smart tabs lead within a line's bytes.
#include "manualjoin/editorkeys.h"

#include <QByteArray>
#include <gtest/gtest.h>

using corvane::enhancedEndTarget;
using corvane::nextWordStartColumn;

TEST(EditorKeys, EndStopsAfterTheLastNonBlankThenAtTheLineEnd)
{
    const struct {
        const char *line;
        int64_t caret;
        int64_t target;
    } cases[] = {
        {"  abc \t ", 0, 5},  // first to the end of the text
        {"  abc \t ", 3, 5},
        {"  abc \t ", 5, 8},  // from there to the real end
        {"  abc \t ", 8, 5},  // and back again
        {"  abc \t ", 6, 5},  // from within the trailing blanks
        {"abc", 0, 3},        // no trailing blanks: the end either way
        {"abc", 3, 3},
        {"    ", 1, 4},       // blanks only: the real end
        {"", 0, 0},
        {"x \xC3\xA9  ", 0, 4}, // bytes, not characters
    };
    for (const auto &c : cases)
        EXPECT_EQ(enhancedEndTarget(c.line, qstrlen(c.line), c.caret), c.target) << c.line << " @" << c.caret;
}

TEST(EditorKeys, TabFindsTheNextWordStartOfTheLineAboveInDisplayColumns)
{
    const struct {
        const char *above;
        int64_t column;
        int64_t target;
    } cases[] = {
        {"int   x = 5;", 0, 6},
        {"int   x = 5;", 6, 8},
        {"int   x = 5;", 7, 8},
        {"int   x = 5;", 10, -1}, // the line above reaches no further word
        {"int   x = 5;", 40, -1},
        {"    indented", 0, 4},
        {"\tafter a tab", 0, 8},   // a tab reaches the next multiple of 8
        {"ab\tcd", 1, 8},
        {"\xC3\xA9t\xC3\xA9 mot", 0, 4}, // a character of two bytes is one column
        {"", 0, -1},
        {"   ", 0, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(nextWordStartColumn(c.above, qstrlen(c.above), c.column, 8), c.target)
            << c.above << " @" << c.column;
}
