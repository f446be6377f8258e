/*
 * Works on the component's byte positions, treating the three bytes of a lone surrogate as one
 * unit. One test, whether such a unit starts at a given position, serves both the check of what
 * the selections touch and the moving of selection ends out of one. Cleaning up after an edit
 * instead decodes the bytes near each selection end and deletes those that begin no character.
 * Nothing is kept between calls: selections and text are read from the component each time.
 */
#include "manualjoin/lonesurrogates.h"

#include "manualjoin/componentcalls.h"
#include "manualjoin/editorencoding.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace corvane {

namespace {
using Sci = QsciScintillaBase;

long length(const QsciScintillaBase &editor) { return editor.SendScintilla(Sci::SCI_GETLENGTH); }

bool loneSurrogateStartsAt(const QsciScintillaBase &editor, long position)
{
    // Callers probe positions before the text and close to its end; this keeps the three-byte read
    // within it. In a text of 10 bytes, 7 is the last position tested.
    if (position < 0 || position + 3 > length(editor))
        return false;
    return isLoneSurrogateAt(reinterpret_cast<const unsigned char *>(componentBytes(editor, position, 3)), 3);
}

// Every selection's caret and anchor.
std::vector<long> selectionEnds(const QsciScintillaBase &editor)
{
    std::vector<long> ends;
    // An empty selection gives the same position twice, so users of the list must bear duplicates.
    const long count = editor.SendScintilla(Sci::SCI_GETSELECTIONS);
    for (long i = 0; i < count; ++i) {
        ends.push_back(editor.SendScintilla(Sci::SCI_GETSELECTIONNCARET, static_cast<unsigned long>(i)));
        ends.push_back(editor.SendScintilla(Sci::SCI_GETSELECTIONNANCHOR, static_cast<unsigned long>(i)));
    }
    return ends;
}

// Where a selection end inside a lone surrogate goes.
long outside(const QsciScintillaBase &editor, long position, bool forward)
{
    const long start = loneSurrogateAround(editor, position);
    if (start < 0)
        return position;
    // For a surrogate in bytes 10 to 12, position 11 goes to 13 forward and to 10 backward.
    return forward ? start + 3 : start;
}
} // namespace

long loneSurrogateAround(const QsciScintillaBase &editor, long position)
{
    // Only the two inner positions count: with the first byte at 10, positions 11 and 12 give 10,
    // while 10 and 13 give -1.
    for (long start : {position - 1, position - 2})
        if (loneSurrogateStartsAt(editor, start))
            return start;
    return -1;
}

bool selectionTouchesLoneSurrogate(const QsciScintillaBase &editor)
{
    for (long end : selectionEnds(editor))
        for (long start : {end - 3, end - 2, end - 1, end})
            if (loneSurrogateStartsAt(editor, start))
                return true;
    return false;
}

void moveSelectionOutOfLoneSurrogates(QsciScintillaBase &editor, bool forward)
{
    // A block is kept by its two corners, from which the component makes each
    // line's selection again: the corners first, then each line.
    if (editor.SendScintilla(Sci::SCI_SELECTIONISRECTANGLE)) {
        const long caret = editor.SendScintilla(Sci::SCI_GETRECTANGULARSELECTIONCARET);
        const long anchor = editor.SendScintilla(Sci::SCI_GETRECTANGULARSELECTIONANCHOR);
        if (outside(editor, caret, forward) != caret)
            editor.SendScintilla(Sci::SCI_SETRECTANGULARSELECTIONCARET,
                                 static_cast<unsigned long>(outside(editor, caret, forward)));
        if (outside(editor, anchor, forward) != anchor)
            editor.SendScintilla(Sci::SCI_SETRECTANGULARSELECTIONANCHOR,
                                 static_cast<unsigned long>(outside(editor, anchor, forward)));
    }
    // Counted after the corners have moved, since that can remake the selections of the lines.
    const long count = editor.SendScintilla(Sci::SCI_GETSELECTIONS);
    for (long i = 0; i < count; ++i) {
        const auto n = static_cast<unsigned long>(i);
        const long caret = editor.SendScintilla(Sci::SCI_GETSELECTIONNCARET, n);
        const long anchor = editor.SendScintilla(Sci::SCI_GETSELECTIONNANCHOR, n);
        if (outside(editor, caret, forward) != caret)
            editor.SendScintilla(Sci::SCI_SETSELECTIONNCARET, n, outside(editor, caret, forward));
        if (outside(editor, anchor, forward) != anchor)
            editor.SendScintilla(Sci::SCI_SETSELECTIONNANCHOR, n, outside(editor, anchor, forward));
    }
}

bool removeBrokenSurrogates(QsciScintillaBase &editor)
{
    // Bytes that start no character, near the selection ends: a broken lone
    // surrogate leaves at most two, right beside where the edit was.
    std::vector<long> broken;
    const long size = length(editor);
    for (long end : selectionEnds(editor)) {
        // From the first byte of a character a little before the end.
        long from = std::max(0L, end - 6);
        // Steps back over continuation bytes, at most to nine before the end, so that decoding
        // does not begin inside a whole character and take its tail for broken bytes.
        while (from > 0 && end - from < 9
               && isUtf8Continuation(static_cast<unsigned char>(
                   editor.SendScintilla(Sci::SCI_GETCHARAT, static_cast<unsigned long>(from)))))
            --from;
        // A character that begins before `to` is read whole.
        const long to = std::min(size, end + 6);
        // Three bytes more let a four-byte character that begins at `to` - 1 be seen complete.
        const long readTo = std::min(size, to + 3);
        const auto *p = reinterpret_cast<const unsigned char *>(componentBytes(editor, from, readTo - from));
        for (long at = 0; from + at < to;) {
            const int n = editorSequenceLength(p + at, readTo - from - at);
            if (n == 0)
                broken.push_back(from + at);
            // A broken byte has length 0 but still advances by one, or the loop would never end.
            at += std::max(n, 1);
        }
    }
    std::sort(broken.begin(), broken.end());
    // Neighbouring selection ends scan overlapping stretches; a position listed twice would delete
    // a good byte the second time.
    broken.erase(std::unique(broken.begin(), broken.end()), broken.end());
    // The last first, so that the places of those before stay.
    for (auto at = broken.rbegin(); at != broken.rend(); ++at)
        editor.SendScintilla(Sci::SCI_DELETERANGE, static_cast<unsigned long>(*at), 1L);
    return !broken.empty();
}

bool holdsLoneSurrogate(const char *bytes, int64_t size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    // ED also leads ordinary characters, such as U+D7FF (ED 9F BF), so each hit is only a
    // candidate and the search resumes one byte after it.
    for (const void *hit = std::memchr(p, 0xED, size_t(size)); hit;) {
        const auto *at = static_cast<const unsigned char *>(hit);
        if (isLoneSurrogateAt(at, p + size - at))
            return true;
        hit = std::memchr(at + 1, 0xED, size_t(p + size - at - 1));
    }
    return false;
}

} // namespace corvane
