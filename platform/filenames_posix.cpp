// File names on POSIX systems are bytes. A part of a path that holds U+FFFD
// came either from a name that really holds that character (valid UTF-8,
// which survives the round trip) or from bytes that are not UTF-8 (which do
// not). The folder tells them apart: when one of its entries reads as the
// same text but has other bytes, the text may stand for that entry.
#include "platform/filenames.h"

#include <QFile>
#include <QStringList>
#include <dirent.h>
#include <sys/stat.h>

namespace corvane {

namespace {

// The text with every run of U+FFFD as one: decoders differ in how many they
// put for one bad sequence of bytes.
QString replacementRunsFolded(const QString &text)
{
    QString folded;
    folded.reserve(text.size());
    for (const QChar c : text) {
        if (c == QChar::ReplacementCharacter && folded.endsWith(QChar::ReplacementCharacter))
            continue;
        folded += c;
    }
    return folded;
}

// True when no entry of the folder but the one with the part's own bytes
// reads as the part. A folder that cannot be listed vouches only for a part
// that exists with exactly those bytes.
bool partSurvives(const QByteArray &folder, const QString &part)
{
    const QByteArray bytes = QFile::encodeName(part);
    DIR *dir = ::opendir(folder.isEmpty() ? "." : folder.constData());
    if (!dir) {
        struct stat info {};
        const QByteArray path = folder.isEmpty() ? bytes : folder + '/' + bytes;
        return ::lstat(path.constData(), &info) == 0;
    }
    const QString key = replacementRunsFolded(part);
    bool survives = true;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != bytes && replacementRunsFolded(QFile::decodeName(name)) == key) {
            survives = false;
            break;
        }
    }
    ::closedir(dir);
    return survives;
}

} // namespace

bool nameIsRepresentable(const QString &path)
{
    if (!path.contains(QChar::ReplacementCharacter))
        return true; // valid text always comes back as the same bytes
    QByteArray folder = path.startsWith(QLatin1Char('/')) ? QByteArray("/") : QByteArray();
    for (const QString &part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part.contains(QChar::ReplacementCharacter) && !partSurvives(folder, part))
            return false;
        if (!folder.isEmpty() && !folder.endsWith('/'))
            folder += '/';
        folder += QFile::encodeName(part);
    }
    return true;
}

} // namespace corvane
