/*
 * Turns the start arguments into the page the window opens and the files that page's open command
 * takes. windowOpening makes every argument a full path first, picks the page from those paths
 * unless the request names one, and then cuts the list down to what that page accepts.
 * firstPartOfSet serves twice, to recognise a set and to find the file that opens it.
 */
#include "cli/windowarguments.h"

#include "join/mergediscovery.h"

#include <QDir>

namespace corvane::cli {

QString absoluteArgumentPath(const QString &argument, const QString &currentFolder)
{
    QString name = argument;
    // Repeated prefixes go too: "././a.bin" becomes "a.bin". The size test leaves a bare "./" as
    // it is, so the name never becomes empty.
    while (name.startsWith(QLatin1String("./")) && name.size() > 2)
        name.remove(0, 2);
    const QString path = QDir::isAbsolutePath(name) ? name : QDir(currentFolder).absoluteFilePath(name);
    return QDir::toNativeSeparators(path);
}

namespace {

// The first part of the set when every file is a part of that one set.
std::optional<QString> commonFirstPart(const QStringList &files)
{
    std::optional<QString> first;
    for (const QString &file : files) {
        const std::optional<QString> part = firstPartOfSet(file);
        if (!part || (first && *first != *part))
            return std::nullopt;
        first = part;
    }
    return first;
}

} // namespace

std::optional<WindowOpening> windowOpening(const WindowRequest &request, const QString &currentFolder)
{
    if (!request.page && request.files.isEmpty())
        return std::nullopt;
    WindowOpening opening;
    for (const QString &file : request.files)
        opening.named << absoluteArgumentPath(file, currentFolder);
    // A reference, not a copy: the last loop appends to this same list, so page and files must be
    // settled before it runs.
    const QStringList &files = opening.named;

    if (request.page) {
        opening.page = *request.page;
    } else if (commonFirstPart(files)) {
        opening.page = Page::AutoMerge;
    } else {
        opening.page = files.size() == 1 ? Page::AutoSplit : Page::JoinAny;
    }

    if (!files.isEmpty()) {
        switch (opening.page) {
        case Page::AutoSplit:
        case Page::ManualSplit:
            opening.files = {files.first()};
            break;
        case Page::AutoMerge:
            // On a requested page the file may be no part at all; it is then passed on unchanged.
            opening.files = {firstPartOfSet(files.first()).value_or(files.first())};
            break;
        case Page::JoinAny:
        case Page::ManualJoin:
            opening.files = files;
            break;
        }
    }
    // Given only part 3 of a set, the Auto Merge page takes part 1, which no argument named, so it
    // is added here.
    for (const QString &file : opening.files)
        if (!opening.named.contains(file))
            opening.named << file;
    return opening;
}

} // namespace corvane::cli
