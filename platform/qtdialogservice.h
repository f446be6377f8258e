#pragma once
// The dialog service on Qt's message boxes, file dialogs and desktop services.
#include "platform/dialogservice.h"

class QWidget;

namespace corvane {

class QtDialogService : public DialogService {
public:
    // Dialogs are owned by the window that is active when they open.
    Answer message(MessageForm form, const QString &text) override;
    void failureReport(const QString &errorText) override;
    bool execute(FileDialog &dialog) override;
    std::optional<QString> chooseFolder(const QString &title, const QString &initialFolder) override;
    void openFolder(const QString &folder) override;
    int execModal(QObject &window) override;
};

// Turns a filter of "Caption|patterns|Caption|patterns" pairs into Qt's
// "Caption (patterns);;..." form; "*.*" becomes "*" so every file is listed.
QString qtFilterFrom(const QString &pairs);

} // namespace corvane
