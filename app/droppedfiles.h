#pragma once
// Files dropped on a page are taken as if the page's own file dialog had
// returned them: the next file dialog the page runs answers with the dropped
// files without showing itself. Everything else goes to the real service.
#include "platform/dialogservice.h"

#include <QList>
#include <QStringList>
#include <QUrl>

namespace corvane {

class DroppedFilesDialogs : public DialogService {
public:
    explicit DroppedFilesDialogs(DialogService &inner) : inner_(inner) {}

    // The next file dialog returns these files instead of asking.
    void offer(const QStringList &files) { offered_ = files; }
    void withdraw() { offered_.clear(); }

    Answer message(MessageForm form, const QString &text) override { return inner_.message(form, text); }
    void failureReport(const QString &errorText) override { inner_.failureReport(errorText); }
    bool execute(FileDialog &dialog) override;
    std::optional<QString> chooseFolder(const QString &title, const QString &initialFolder) override
    {
        return inner_.chooseFolder(title, initialFolder);
    }
    void openFolder(const QString &folder) override { inner_.openFolder(folder); }
    int execModal(QObject &window) override { return inner_.execModal(window); }

private:
    DialogService &inner_;
    QStringList offered_;
};

// The local files among dropped addresses, in their order; empty when any
// address is not a local file.
QStringList localFilesOf(const QList<QUrl> &urls);

} // namespace corvane
