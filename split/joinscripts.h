#pragma once
// Join scripts: for someone without Corvane, a split can leave beside its
// parts a POSIX sh script and a Windows command script that join them again.
// Run from any folder, each finds the parts beside itself, checks that every
// part is there with its size (and, when the checksum file lies beside them
// and a SHA-256 tool is found, its checksum), names the first part that is
// missing or differs, and joins the parts in order into a new file of the
// split file's name beside them: never over an existing file, and removed
// again when joining fails. Every name is written into a script as data that
// the script never runs; a name that one language cannot hold safely gets no
// script of that kind.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace corvane {

// What a script knows of the set; names are without folder.
struct JoinScriptSet {
    QString fileName; // the split file's name: the joined file's name
    QStringList partNames; // in part order
    QList<int64_t> partSizes; // one per part
    QString checksumFileName;
};

// A script's text, or the first name that it cannot hold (then no text).
struct JoinScript {
    QByteArray text;
    QString unusableName;
};

// The scripts' file names for a split file's name.
QString posixJoinScriptName(const QString &fileName);
QString windowsJoinScriptName(const QString &fileName);

// The POSIX sh script: it holds any name (as UTF-8). It checks the parts'
// checksums with sha256sum or `shasum -a 256`.
JoinScript posixJoinScript(const JoinScriptSet &set);

// The Windows command script (CRLF lines; UTF-8, switching the console to
// code page 65001 while it runs, when a name is not ASCII). It holds names
// that Windows takes as file names and that its command processor reads back
// unchanged: no control characters, none of \ / : * ? " < > |, no blank at
// either end and no dot at the end, no device name (CON, NUL, COM1 ...), no
// percent sign before F, a, b or ~ (which its FOR could read as a variable). It
// checks the parts' checksums with certutil or PowerShell's Get-FileHash.
JoinScript windowsJoinScript(const JoinScriptSet &set);

// How each script starts: its first two lines, the second marking it as
// Corvane's own.
QByteArray posixJoinScriptHead();
QByteArray windowsJoinScriptHead();

} // namespace corvane
