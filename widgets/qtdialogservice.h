#pragma once
// The dialog service on Qt's message boxes, file dialogs and desktop services.
#include "platform/dialogservice.h"

#include <memory>

class QMessageBox;
class QWidget;

namespace corvane {

class QtDialogService : public DialogService {
public:
    // Dialogs are owned by the window that is active when they open.
    Answer showMessage(MessageForm form, const QString &text, DefaultButton defaultButton) override;
    void failureReport(const QString &errorText) override;
    bool execute(FileDialog &dialog) override;
    std::optional<QString> chooseFolder(const QString &title, const QString &initialFolder) override;
    void openFolder(const QString &folder) override;
    int execModal(QObject &window) override;
};

// The box of each message form and of the failure report, ready to be run:
// its caption, icon, buttons and the keys that answer it (Enter the default
// button, Esc the No or OK button). Wide enough for its whole caption.
std::unique_ptr<QMessageBox> messageBoxFor(MessageForm form, const QString &text, QWidget *owner,
                                          DefaultButton defaultButton = DefaultButton::Yes);
std::unique_ptr<QMessageBox> failureReportBoxFor(const QString &errorText, QWidget *owner);
// The width a title bar needs to show a caption whole, with the window's
// icon and buttons beside it.
int titleBarWidthFor(const QString &caption);

// Turns a filter of "Caption|patterns|Caption|patterns" pairs into Qt's
// "Caption (patterns);;..." form; "*.*" becomes "*" so every file is listed.
QString qtFilterFrom(const QString &pairs);

} // namespace corvane
