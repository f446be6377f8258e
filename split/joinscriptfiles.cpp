/*
 * Writes the two join scripts of a split beside its parts and deletes those left by an earlier
 * one. Both jobs walk the same table of script kinds, and both ask isOurScript, which compares a
 * file's first bytes with the kind's head, before an existing file is deleted or overwritten.
 * Scripts that had to be left out come back as text for the user, while stream errors during
 * writing pass through to the caller.
 */
#include "split/joinscriptfiles.h"

#include "platform/error.h"
#include "platform/filestream.h"

namespace corvane {

namespace {

// What differs between the two languages, so that the loops below treat both alike.
struct ScriptKind {
    const char *language; // as the user's message names it
    QString (*fileName)(const QString &setFileName);
    JoinScript (*text)(const JoinScriptSet &set);
    QByteArray (*head)();
};

const ScriptKind kKinds[] = {
    {"POSIX sh", posixJoinScriptName, posixJoinScript, posixJoinScriptHead},
    {"Windows command", windowsJoinScriptName, windowsJoinScript, windowsJoinScriptHead},
};

// True when a regular file stands at the path and starts as the kind's
// scripts start. A file that cannot be read is not ours.
bool isOurScript(const QString &path, const ScriptKind &kind)
{
    if (!isRegularFile(path))
        return false;
    const QByteArray head = kind.head();
    try {
        FileStream file = FileStream::openRead(path);
        QByteArray start(head.size(), Qt::Uninitialized);
        qsizetype got = 0;
        // A read may return fewer bytes than asked for, and 0 means the end of the file. A file
        // shorter than the head leaves got too small and fails the comparison below.
        while (got < start.size()) {
            const int64_t n = file.read(start.data() + got, start.size() - got);
            if (n == 0)
                break;
            got += qsizetype(n);
        }
        file.close();
        return got == start.size() && start == head;
    } catch (const Error &) {
        return false;
    }
}

} // namespace

void removeStaleJoinScripts(const QString &folder, const QString &setFileName)
{
    for (const ScriptKind &kind : kKinds) {
        const QString path = folder + kind.fileName(setFileName);
        if (isOurScript(path, kind))
            deleteFile(path);
    }
}

QString writeJoinScripts(const QString &folder, const JoinScriptSet &set)
{
    QStringList notWritten;
    for (const ScriptKind &kind : kKinds) {
        const QString language = QString::fromLatin1(kind.language);
        const QString path = folder + kind.fileName(set.fileName);
        const JoinScript script = kind.text(set);
        // Leaves out only this kind; the loop still goes on to the other.
        if (!script.unusableName.isEmpty()) {
            notWritten << QStringLiteral("No %1 join script was written: the name \"%2\" cannot be used safely in a "
                                         "%1 script.")
                              .arg(language, script.unusableName);
            continue;
        }
        if (fileExists(path) && !isOurScript(path, kind)) {
            notWritten << QStringLiteral("No %1 join script was written: \"%2\" already exists and is not a join "
                                         "script of Corvane, so it was left as it is.")
                              .arg(language, path);
            continue;
        }
        // Reached only for a free path or an earlier script of this kind, which is replaced.
        FileStream file = FileStream::create(path);
        file.write(script.text.constData(), script.text.size());
        file.close();
    }
    // An empty list joins to an empty string, which means nothing to report.
    return notWritten.join(QStringLiteral("\r\n\r\n"));
}

QString noJoinScriptsForRepeatedLineMessage()
{
    return QStringLiteral("No join scripts were written: every part after the first begins with the file's first "
                          "line again, which the scripts would keep in every part. Join these parts with Auto "
                          "Merge Files or corvane merge, which keep that line once.");
}

} // namespace corvane
