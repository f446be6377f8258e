// The large-file text model on arbitrary bytes. Its lines and code page are
// those of the reading rule (textcore/textfile.h: a file without a mark that is
// not valid UTF-8 is Windows-1252, where the bytes of U+2028 break no line),
// also when its line index is built through small windows; every position has a byte offset that never decreases along
// the positions, starts at 0 and reaches the file's size at the end of the
// text; the bytes between the offsets of neighbouring positions decode to the
// units between them, and those between two lines to one line break; the
// offsets move on exactly where the cells of the line shown begin (a grapheme
// cluster: no cut falls inside what a reader takes for one character), and a
// position stands at the start of the cell that holds it. Cuts at
// arbitrary positions move the start on to the cut's offset and keep every
// later offset, so the pieces follow on without gap or overlap.
#include "fuzz_require.h"

#include "manualsplit/charactercells.h"
#include "manualsplit/largetext.h"
#include "textcore/linebreakscanner.h"
#include "textcore/textencoding.h"
#include "textcore/textfile.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace corvane;

namespace {

ReadFunction readerOf(const QByteArray &bytes, int64_t &at)
{
    return [&bytes, &at](char *buffer, int64_t count) {
        const int64_t n = std::min<int64_t>(count, bytes.size() - at);
        if (n > 0)
            std::memcpy(buffer, bytes.constData() + at, size_t(n));
        at += n;
        return n;
    };
}

// The index built through windows of the given size finds the lines where
// the text found them: line 1 after the mark, every other at the offset of
// its first position.
void checkWindowedIndex(const QByteArray &bytes, int64_t window, const LargeText &text)
{
    int64_t at = 0;
    const IndexedText small = indexText(readerOf(bytes, at), window);
    FUZZ_REQUIRE(small.size == bytes.size());
    FUZZ_REQUIRE(small.mark.encoding == text.encoding() && small.mark.markLength == text.markLength());
    FUZZ_REQUIRE(small.codePage == text.codePage());
    FUZZ_REQUIRE(small.seen.kind() == text.lineBreak());
    FUZZ_REQUIRE(small.index.size() == text.lineCount());
    for (int64_t i = 0; i < small.index.size(); ++i)
        FUZZ_REQUIRE(small.index.at(i) == (i == 0 ? text.markLength() : text.byteOffset({1, i + 1})));
}

// The columns of a line to look at: all of a short line, a sample of a long one.
std::vector<int64_t> columnsOf(int64_t length)
{
    std::vector<int64_t> columns;
    const int64_t stride = std::max<int64_t>(1, length / 16);
    for (int64_t c = 1; c <= length + 1; c += (c < 64 || c > length - 64) ? 1 : stride)
        columns.push_back(c);
    if (columns.back() != length + 1)
        columns.push_back(length + 1);
    return columns;
}

// The start of the cell that holds unit `at` of the line.
int64_t cellStart(const CellStarts &cells, int64_t at)
{
    while (at > 0 && !cells.begins(at))
        --at;
    return at;
}

QString decoded(const QByteArray &bytes, int64_t from, int64_t to, const LargeText &text)
{
    return decodeText(bytes.constData() + from, to - from, text.encoding(), text.codePage());
}

bool isLineBreak(const QString &units)
{
    qsizetype i = 0;
    for (char16_t part : {char16_t(0x2028), u'\r', u'\n'})
        if (i < units.size() && units[i].unicode() == part)
            ++i;
    return i > 0 && i == units.size();
}

// Checks the lines and offsets of the text shown; `firstLineOfFile` is the
// reading rule's line that the text shown starts in.
void checkShown(const LargeText &text, const QByteArray &bytes, const QStringList &fileLines,
                int64_t firstLineOfFile)
{
    FUZZ_REQUIRE(text.lineCount() == std::max<int64_t>(0, fileLines.size() - firstLineOfFile));
    FUZZ_REQUIRE(text.byteOffset({1, 1}) == text.startOffset());
    int64_t previous = text.startOffset();
    int64_t previousLineEnd = -1;
    for (int64_t l = 1; l <= text.lineCount(); ++l) {
        const QString line = text.lineText(l);
        const QString &fileLine = fileLines[firstLineOfFile + l - 1];
        FUZZ_REQUIRE(fileLine.endsWith(line));
        if (l > 1)
            FUZZ_REQUIRE(line == fileLine);
        FUZZ_REQUIRE(text.lineLength(l) == line.size());
        FUZZ_REQUIRE(text.lineText(l, line.size() / 2) == line.left(line.size() / 2));

        const CellStarts lineCells(line);
        QString rebuilt;
        int64_t lineStart = -1;
        int64_t previousColumn = 0;
        for (int64_t c : columnsOf(line.size())) {
            // The text's first cell begins before the mark (its positions
            // all do); the line's units begin after it.
            int64_t offset = text.byteOffset({c, l});
            if (l == 1 && offset < text.markLength()) {
                FUZZ_REQUIRE(offset == text.startOffset());
                offset = text.markLength();
            }
            FUZZ_REQUIRE(offset >= previous && offset <= bytes.size());
            if (lineStart < 0) {
                lineStart = offset;
                if (previousLineEnd >= 0)
                    FUZZ_REQUIRE(isLineBreak(decoded(bytes, previousLineEnd, lineStart, text)));
                previous = lineStart;
                previousColumn = c;
                continue;
            }
            if (c == previousColumn + 1) {
                // The offset moves on exactly where a cell begins (at unit
                // c - 1): no position stands inside a cell.
                FUZZ_REQUIRE((offset != previous) == lineCells.begins(c - 1));
                rebuilt += decoded(bytes, previous, offset, text);
            }
            if (c <= line.size() && line.size() < 128)
                FUZZ_REQUIRE(text.characterStart({c, l}).column - 1 == cellStart(lineCells, c - 1));
            previous = offset;
            previousColumn = c;
        }
        if (line.size() < 128)
            FUZZ_REQUIRE(rebuilt == line);
        FUZZ_REQUIRE(decoded(bytes, lineStart, previous, text) == line);
        previousLineEnd = previous;
        // Columns past the line's end count as its end.
        FUZZ_REQUIRE(text.byteOffset({line.size() + 5, l}) == previous);
    }
    // The end of the text is the end of the file.
    if (text.lineCount() > 0)
        FUZZ_REQUIRE(previous == bytes.size());
    FUZZ_REQUIRE(text.byteOffset({1, text.lineCount() + 3}) <= bytes.size());
}

} // namespace

// Input: one byte choosing the window size and the cut points, then the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    uint32_t choice = data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    LargeText text;
    text.loadFromBytes(bytes);
    checkWindowedIndex(bytes, 16 + (choice % 61), text);
    const TextLines file = readTextLines(bytes);
    FUZZ_REQUIRE(text.fileSize() == bytes.size());
    FUZZ_REQUIRE(text.encoding() == file.encoding);
    FUZZ_REQUIRE(text.codePage() == file.codePage);
    FUZZ_REQUIRE(text.lineBreak() == file.lineBreak);
    FUZZ_REQUIRE(text.textIsEmpty() == (file.lines.isEmpty() || (file.lines.size() == 1 && file.lines[0].isEmpty())));
    FUZZ_REQUIRE(text.startOffset() == 0);
    checkShown(text, bytes, file.lines, 0);

    // Cuts at points chosen from the input, each at or after the last.
    int64_t firstLineOfFile = 0;
    for (int cut = 0; cut < 4 && text.lineCount() > 0; ++cut) {
        choice = choice * 1103515245u + 12345u;
        const int64_t line = 1 + int64_t(choice >> 8) % text.lineCount();
        const int64_t column = 1 + int64_t(choice >> 20) % (text.lineLength(line) + 3);
        const int64_t offset = text.byteOffset({column, line});
        FUZZ_REQUIRE(offset >= text.startOffset());
        text.cutBefore({column, line});
        FUZZ_REQUIRE(text.startOffset() == offset);
        firstLineOfFile += line - 1;
        checkShown(text, bytes, file.lines, firstLineOfFile);
    }
    return 0;
}
