#pragma once
// Path functions with the rules of one platform: which characters separate
// folders, where the folder part ends, what the extension is. Both rule sets
// are built everywhere so each can be tested; the program uses nativeRules().
#include <QString>

namespace corvane::path {

struct Rules {
    // Characters that end a folder name ("/" on POSIX; "\\" and ":" on Windows).
    QString separators;
    // The separator written when a folder and a name are joined.
    QChar delimiter;
};

const Rules &posixRules();
const Rules &windowsRules();
const Rules &nativeRules();

// Folder part of a path, keeping its trailing separator ("C:\\data\\" for
// "C:\\data\\movie.avi"); empty when the path has no separator.
QString extractFilePath(const QString &path, const Rules &rules = nativeRules());
// The name after the last separator, with its extension.
QString extractFileName(const QString &path, const Rules &rules = nativeRules());
// From the last dot after the last separator, dot included; empty when the
// name has no dot ("a.tar.gz" gives ".gz", "C:\\v1.2\\notes" gives "").
QString extractFileExt(const QString &path, const Rules &rules = nativeRules());
// True when the text ends with one of the separators.
bool endsWithSeparator(const QString &path, const Rules &rules = nativeRules());
// The folder text followed by one delimiter, none added when it already ends with one.
QString includeTrailingDelimiter(const QString &folder, const Rules &rules = nativeRules());

// The path in the system's own spelling, as it is shown: on Windows, which
// also takes "/" between folders, every "/" made "\" (so that no message
// shows "out/\movie.avi"); elsewhere the path as it is.
QString nativeSpelling(const QString &path, const Rules &rules = nativeRules());

// Removes leading and trailing characters with codes 0 to 32.
QString trim(const QString &text);

} // namespace corvane::path
