#pragma once
// The dialog service on Qt's message boxes, file dialogs and desktop services.
#include "platform/dialogservice.h"

#include <memory>

class QMessageBox;
class QWidget;

namespace corvane {

class QtDialogService : public DialogService {
public:
    // The program's main window: it owns the dialogs that open while none of
    // the program's windows is active (a run that ends while the user works
    // elsewhere), so they still open over it.
    void setHomeWindow(QWidget *window) { home_ = window; }
    // The window a dialog opening now belongs to, and is centred on: the
    // active window, else the home window.
    QWidget *owner() const;

    // Dialogs are owned by owner().
    Answer showMessage(MessageForm form, const QString &text, DefaultButton defaultButton) override;
    void failureReport(const QString &errorText) override;
    bool execute(FileDialog &dialog) override;
    std::optional<QString> chooseFolder(const QString &title, const QString &initialFolder) override;
    bool openFolder(const QString &folder) override;
    int execModal(QObject &window) override;

private:
    QWidget *home_ = nullptr;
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
