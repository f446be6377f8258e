#include "app/droppedfiles.h"

namespace corvane {

bool DroppedFilesDialogs::execute(FileDialog &dialog)
{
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
        files << url.toLocalFile();
    }
    return files;
}

} // namespace corvane
