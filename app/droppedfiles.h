#pragma once
// Files dropped on a page are taken as if the page's own file dialog had
// returned them: the next file dialog the page runs answers with the dropped
// files without showing itself. Everything else goes to the real service.
#include "platform/dialogservice.h"

#include <QList>
#include <QStringList>
#include <QUrl>

namespace corvane {

class DroppedFilesDialogs : public ForwardingDialogs {
public:
    using ForwardingDialogs::ForwardingDialogs;

    // The next file dialog returns these files instead of asking.
    void offer(const QStringList &files) { offered_ = files; }
    void withdraw() { offered_.clear(); }

    bool execute(FileDialog &dialog) override;

private:
    QStringList offered_;
};

// The local files among dropped addresses, in their order; empty when any
// address is not a local file.
QStringList localFilesOf(const QList<QUrl> &urls);

} // namespace corvane
