/*
 * Finds where a key press leads by scanning the bytes of one line, with byte offsets from one
 * function and display columns from the other.
 */
#include "manualjoin/editorkeys.h"

#include "textcore/utf8.h"

namespace corvane {

namespace {
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}
} // namespace

int64_t enhancedEndTarget(const char *line, int64_t size, int64_t caret)
{
    int64_t textEnd = size;
    while (textEnd > 0 && isBlank(line[textEnd - 1]))
        --textEnd;
    if (textEnd == 0 || caret == textEnd)
        return size;
    return textEnd;
}

int64_t nextWordStartColumn(const char *above, int64_t size, int64_t column, int tabWidth)
{
    int64_t at = 0;
    bool afterBlank = true;
    for (int64_t i = 0; i < size; ++i) {
        const char c = above[i];
        if (isUtf8Continuation(static_cast<unsigned char>(c)))
            continue;
        if (!isBlank(c) && afterBlank && at > column)
            return at;
        afterBlank = isBlank(c);
        // With a tab width of 4, a tab at column 5 leads to (5 / 4 + 1) * 4 = 8.
        at = c == '\t' ? (at / tabWidth + 1) * tabWidth : at + 1;
    }
    return -1;
}

} // namespace corvane
