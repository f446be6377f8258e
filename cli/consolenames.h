#pragma once
// The file names a command meets, and its messages as the console shows
// them: each known name in a message quoted for the shell (cli/shellquote.h),
// whether the message put it in double quotes or on a line of its own, and
// every other control character made harmless.
//
// The console is taken to be UTF-8. A name that came from the command line
// is shown from the bytes the system gave, so a name whose bytes are not
// UTF-8 shows those bytes escaped ($'\377'), not the text they were read as.
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace corvane::cli {

class ConsoleNames {
public:
    // A name read from the command line, with the argument's bytes.
    void addArgument(const QString &name, const QByteArray &bytes);
    // A name the command computed or found (parts, targets, checksum files).
    void add(const QString &name);
    void add(const QStringList &names);
    void remove(const QString &name);

    // The name as the console shows it.
    QByteArray quoted(const QString &name) const;

    // The message's text for the console, line breaks as "\n".
    QByteArray consoleText(const QString &message) const;

private:
    QHash<QString, QByteArray> bytes_;
    QSet<QString> names_;
};

} // namespace corvane::cli
