#pragma once
// The checksum file of a split set: `<split file's name>.sha256` beside the
// parts, one line per part and one for the whole file under the split file's
// name, in the format `sha256sum -c` reads: 64 hexadecimal digits, two
// blanks, the name relative to the checksum file's folder. A name holding a
// backslash, a line feed or a carriage return is written as sha256sum writes
// it: the line starts with a backslash and those characters are escaped as
// "\\", "\n" and "\r".
#include "platform/sha256.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

namespace corvane {

struct ChecksumLine {
    QString name; // relative to the checksum file's folder
    Sha256Digest digest{};
    bool operator==(const ChecksumLine &) const = default;
};

// How a line of the file writes a name: the field after the digest, and
// whether the line starts with the backslash that marks an escaped name.
struct ChecksumName {
    QByteArray field;
    bool escaped = false;
};
ChecksumName checksumName(const QString &name);

// The checksum file that belongs to a split file's name in the parts' folder
// (the merged name of the set).
QString checksumFilePath(const QString &splitFilePath);

// The file's text for the lines, in their order.
QByteArray checksumFileText(const QList<ChecksumLine> &lines);

// The lines of a checksum file's text: blank lines are skipped, line ends
// may be CR LF, a "*" before the name (sha256sum's binary mark) is taken as
// the second blank. Nothing when a line is not of this form; `badLine` then
// holds its number, from 1.
std::optional<QList<ChecksumLine>> parseChecksumFile(QByteArrayView text, int *badLine = nullptr);

// Writes the checksum file under a temporary name beside it and renames it
// into place once it is whole and closed: whatever stood at the path (a
// link included, which is replaced itself) stays as it was until then, and
// a failed write leaves nothing. Raises the streams' errors.
void writeChecksumFile(const QString &path, const QList<ChecksumLine> &lines);
// Reads and parses a checksum file. Raises the streams' errors, and an error
// naming the file and the line when a line is not a checksum line.
QList<ChecksumLine> readChecksumFile(const QString &path);
QString malformedChecksumFileMessage(const QString &path, int line);

} // namespace corvane
