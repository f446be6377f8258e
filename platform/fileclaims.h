#pragma once
// The files that the program's own operations hold open, by identity (the
// device and the file's number on it, whatever path spelled it). A file held
// for reading may be read by others, but nothing in the program may create,
// empty, delete or write it; a file held for writing is held exclusively:
// nothing else in the program may even read it. The file streams claim what
// they open and release it when they close, so a second operation started
// while a first one waits (a join between its sources) cannot destroy the
// first one's files.
#include <QString>
#include <compare>
#include <cstdint>

namespace corvane {

struct FileIdentity {
    uint64_t device = 0;
    // The file's number on the device. Most file systems number files with
    // 64 bits; some (ReFS on Windows) with 128, whose upper half is fileHigh.
    uint64_t file = 0;
    uint64_t fileHigh = 0;
    friend auto operator<=>(const FileIdentity &, const FileIdentity &) = default;
};

enum class Hold { Reading, Writing };

// The system's reason given when an operation meets a held file.
QString fileInUseReason();

// True when any operation holds the file.
bool isHeld(const FileIdentity &identity);
// True when an operation holds the file for writing.
bool isHeldForWriting(const FileIdentity &identity);
// True when a hold stands in the way of a new one: a writer needs the file
// held by nobody, a reader held by no writer.
bool isHeldAgainst(const FileIdentity &identity, Hold wanted);

// One hold on one file, from construction to release (or destruction).
class FileClaim {
public:
    FileClaim() = default;
    FileClaim(const FileIdentity &identity, Hold hold);
    FileClaim(FileClaim &&other) noexcept;
    FileClaim &operator=(FileClaim &&other) noexcept;
    FileClaim(const FileClaim &) = delete;
    FileClaim &operator=(const FileClaim &) = delete;
    ~FileClaim() { release(); }

    void release();

private:
    FileIdentity identity_;
    Hold hold_ = Hold::Reading;
    bool active_ = false;
};

} // namespace corvane
