#pragma once
// Dialogs for programs that show the window without a user: every file dialog
// is answered with the file given, messages are printed and answered No (or
// Yes, when asked to).
#include "platform/dialogservice.h"

#include <QtGlobal>

namespace corvane::bench {

class AnsweringDialogs : public DialogService {
public:
    explicit AnsweringDialogs(QString file = {}) : file_(std::move(file)) {}
    void answerFilesWith(const QString &file) { file_ = file; }
    void answerYes(bool yes) { yes_ = yes; }

    Answer showMessage(MessageForm, const QString &text, DefaultButton) override
    {
        qInfo("message: %s", qPrintable(text));
        return yes_ ? Answer::Yes : Answer::No;
    }
    void failureReport(const QString &text) override { qWarning("failure: %s", qPrintable(text)); }
    bool execute(FileDialog &dialog) override
    {
        dialog.fileName = file_;
        dialog.files = QStringList{file_};
        return true;
    }
    std::optional<QString> chooseFolder(const QString &, const QString &) override { return std::nullopt; }
    bool openFolder(const QString &) override { return true; }
    int execModal(QObject &) override { return 0; }

private:
    QString file_;
    bool yes_ = false;
};

} // namespace corvane::bench
