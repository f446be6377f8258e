#pragma once
// The checks of the manual join page before a file goes into the document:
// whether the memory the system has can hold what adding it takes, and the
// texts that refuse a file too large or warn of one that looks binary.
#include <QString>
#include <cstdint>
#include <optional>

namespace corvane {

// What adding a file takes depends on these.
struct AddSize {
    int64_t fileBytes = 0; // the file, read whole
    int64_t textBytes = 0; // its text in the editor's form (UTF-8, CR LF)
    int64_t lines = 0;
    int64_t insertions = 1; // one per selection the text replaces
    bool undoable = false;  // at the cursor: the editor keeps a copy to undo it
    int64_t documentBytes = 0; // the document before the add
};

// The memory an add takes at its peak beyond what the program holds before
// it: the file and its text while it is read; then the loader's text (kept
// until the next add), the document's bytes grown in one new block (the old
// one goes once copied), the copy kept to undo the insertion and a record
// per line; and room to spare.
int64_t memoryNeededToAdd(const AddSize &size);

// The least an add of a file of that size can take, whatever its text:
// known before the file is read.
int64_t leastMemoryToAdd(int64_t fileBytes, int64_t documentBytes);

// The memory the document grows into while the text goes in, made ready
// ahead (platform/warmheap.h); part of what memoryNeededToAdd counts.
struct DocumentGrowth {
    int64_t buffer = 0; // its bytes, in one new block
    int64_t total = 0;  // with the growing index of its line starts and the copy kept to undo
};
DocumentGrowth documentGrowth(const AddSize &size);

// The most bytes the editor can hold.
int64_t editorCapacity();

// Whether `needed` fits into the memory the system has (an unknown figure
// lets everything pass).
inline bool fitsInMemory(int64_t needed, std::optional<int64_t> available)
{
    return !available || needed <= *available;
}

// The refusals and the warning, in the user's words.
QString tooLargeForMemoryText(const QString &path, int64_t fileBytes, int64_t needed, int64_t available);
QString tooLargeForEditorText(const QString &path, int64_t fileBytes);
QString looksBinaryText(const QString &path);

} // namespace corvane
