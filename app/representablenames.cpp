/*
 * Checks what the user picks in the dialogs it forwards to. A file or folder whose name is not
 * representable is refused with a message and then reported like a cancelled dialog, so callers
 * have one failure to handle; accepted paths come back in their native spelling.
 */
#include "app/representablenames.h"

#include "platform/filenames.h"
#include "platform/paths.h"

namespace corvane {

bool RepresentableNamesDialogs::execute(FileDialog &dialog)
{
    // The dialog remembers its last choice, and pages read it later (the
    // manual split's source): a refused answer must not replace it.
    const QString fileName = dialog.fileName;
    const QStringList files = dialog.files;
    if (!ForwardingDialogs::execute(dialog))
        return false;
    // An empty list means a single choice, held in fileName. One bad name among several refuses
    // the whole choice.
    for (const QString &chosen : dialog.files.isEmpty() ? QStringList{dialog.fileName} : dialog.files) {
        if (!nameIsRepresentable(chosen)) {
            dialog.fileName = fileName;
            dialog.files = files;
            plain(unrepresentableNameMessage(chosen));
            return false;
        }
    }
    dialog.fileName = path::nativeSpelling(dialog.fileName);
    for (QString &chosen : dialog.files)
        chosen = path::nativeSpelling(chosen);
    return true;
}

std::optional<QString> RepresentableNamesDialogs::chooseFolder(const QString &title, const QString &initialFolder)
{
    // A cancelled dialog gives no folder and passes through without a message.
    std::optional<QString> folder = ForwardingDialogs::chooseFolder(title, initialFolder);
    if (folder && !nameIsRepresentable(*folder)) {
        plain(unrepresentableNameMessage(*folder));
        return std::nullopt;
    }
    if (folder)
        *folder = path::nativeSpelling(*folder);
    return folder;
}

} // namespace corvane
