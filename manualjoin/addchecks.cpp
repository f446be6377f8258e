#include "manualjoin/addchecks.h"

#include "platform/numfmt.h"
#include "textcore/sizetext.h"

#include <algorithm>
#include <limits>

namespace corvane {

namespace {
// Per line: the loader's index and the editor's own record of where each
// line starts, with the slack of its growing (measured: bench_manualjoin).
constexpr int64_t kLoaderBytesPerLine = 5;
constexpr int64_t kEditorBytesPerLine = 24;
// The editor's index of line starts: 8 bytes a line, in a block that grows
// by a sixth at a time, the old block freed once copied; the heap then holds
// the blocks of two or three steps at once.
constexpr int64_t kLineIndexGrowingBytesPerLine = 20;
// The editor's buffer grows by a little more than the text it takes.
constexpr int64_t kEditorRoomToSpare = 4096 + 2;
// Room to spare for all else the window does meanwhile.
constexpr int64_t kReserve = int64_t(64) << 20;

QString sizeOf(int64_t bytes) { return sizeText(QString(), bytes, userDecimalSeparator()); }
} // namespace

int64_t memoryNeededToAdd(const AddSize &size)
{
    const int64_t loader = size.textBytes + kLoaderBytesPerLine * size.lines;
    const int64_t reading = size.fileBytes + loader;
    const int64_t inserted = size.insertions * size.textBytes;
    const int64_t lines = size.insertions * size.lines * kEditorBytesPerLine;
    // The document's bytes move to a block of its new size; while they are
    // copied the old block is held too.
    const int64_t growing = size.documentBytes;
    const int64_t inserting = (size.undoable ? inserted : 0) + lines;
    const int64_t feeding = loader + inserted + std::max(growing, inserting);
    return std::max(reading, feeding) + kReserve;
}

int64_t leastMemoryToAdd(int64_t fileBytes, int64_t documentBytes)
{
    // No text is shorter than half its file (UTF-16 of ASCII), and no add
    // takes less than the file read whole beside it.
    AddSize least;
    least.fileBytes = fileBytes;
    least.textBytes = fileBytes / 2;
    least.documentBytes = documentBytes;
    return memoryNeededToAdd(least);
}

DocumentGrowth documentGrowth(const AddSize &size)
{
    const int64_t inserted = size.insertions * size.textBytes;
    const int64_t lines = size.insertions * size.lines * kLineIndexGrowingBytesPerLine;
    DocumentGrowth growth;
    growth.buffer = size.documentBytes + inserted + kEditorRoomToSpare;
    growth.total = growth.buffer + lines + (size.undoable ? inserted : 0);
    return growth;
}

int64_t editorCapacity()
{
    // The editor component hands positions back as `long`: 32 bits on
    // Windows.
    return std::numeric_limits<long>::max();
}

QString tooLargeForMemoryText(const QString &path, int64_t fileBytes, int64_t needed, int64_t available)
{
    return QStringLiteral("The file \"%1\" is too large to add to the document: it holds %2, and adding it "
                          "would take about %3 of memory, but only %4 are free.\r\n\r\nThe document is unchanged.")
        .arg(path, sizeOf(fileBytes), sizeOf(needed), sizeOf(available));
}

QString tooLargeForEditorText(const QString &path, int64_t fileBytes)
{
    return QStringLiteral("The file \"%1\" is too large to add to the document: it holds %2, and its text would "
                          "make the document larger than the %3 the editor can hold.\r\n\r\nThe document is unchanged.")
        .arg(path, sizeOf(fileBytes), sizeOf(editorCapacity()));
}

QString looksBinaryText(const QString &path)
{
    return QStringLiteral("The file \"%1\" holds NUL characters: it looks like a binary file, not text. Its bytes "
                          "would show as characters and control codes.\r\n\r\nAdd it to the document anyway?")
        .arg(path);
}

} // namespace corvane
