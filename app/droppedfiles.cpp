/*
 * Lets a drop stand in for one file dialog: the offered files are handed over once and then
 * cleared. Dropped addresses become native paths, or none at all.
 */
#include "app/droppedfiles.h"

#include <QDir>

namespace corvane {

bool DroppedFilesDialogs::execute(FileDialog &dialog)
{
    // Written on both paths, so a reused dialog keeps no stale value.
    dialog.filesInGivenOrder = !offered_.isEmpty();
    if (offered_.isEmpty())
        return inner().execute(dialog);
    dialog.files = dialog.allowMultiSelect ? offered_ : offered_.mid(0, 1);
    dialog.fileName = offered_.first();
    offered_.clear();
    return true;
}

QStringList localFilesOf(const QList<QUrl> &urls)
{
    QStringList files;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile() || url.toLocalFile().isEmpty())
            return {};
        // In the system's own spelling, as the file dialogs give it.
        files << QDir::toNativeSeparators(url.toLocalFile());
    }
    return files;
}

} // namespace corvane
