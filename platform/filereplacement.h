#pragma once
// A file written under a temporary name in the folder of the file it is to
// become, and given its final name by one rename only once it is whole and
// closed without error: until then whatever stands at the final name stays
// as it was (a link there is replaced itself, never written through), and a
// file that is not put in place is deleted, never left half-written.
#include "platform/filestream.h"

#include <QString>

namespace corvane {

class FileReplacement {
public:
    // Creates the temporary file beside `finalPath`. Raises the "Cannot
    // create file" error naming `finalPath`.
    explicit FileReplacement(const QString &finalPath);
    // Deletes the temporary file unless it was put in place or kept.
    ~FileReplacement();
    FileReplacement(const FileReplacement &) = delete;
    FileReplacement &operator=(const FileReplacement &) = delete;

    FileStream &stream() { return stream_; }
    const QString &finalPath() const { return finalPath_; }
    const QString &temporaryPath() const { return temporaryPath_; }

    // Closes the file (a failed close raises "Stream write error") and
    // renames it over the final path (raising the "Cannot create file"
    // error for it). On any failure the temporary file goes.
    void putInPlace();
    // Closes the file and gives it the name `wanted`, or `wanted` with
    // "-2", "-3" ... after it, never over an existing file; returns the path
    // it has then (its temporary one when no rename worked). Raises as
    // putInPlace() for a failed close.
    QString keepAs(const QString &wanted);

private:
    QString finalPath_;
    FileStream stream_;
    QString temporaryPath_;
    bool done_ = false;
};

} // namespace corvane
