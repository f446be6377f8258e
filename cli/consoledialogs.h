#pragma once
// The console's answers to what the engines ask the user. The command's own
// confirmation ("Do you really want to proceed?" of a join) is answered Yes:
// running the command says so; so is a question it stands for too. Every other question (replacing a file, a
// size that disagrees, a set that looks mixed) is answered No, unless the
// command was given --force; a question answered No is written out with
// the answer, and the command then fails. Messages go to standard error in
// the pages' words. There is nothing to choose in a file dialog.
#include "cli/consoleoutput.h"
#include "platform/dialogservice.h"

#include <QStringList>

namespace corvane::cli {

class ConsoleDialogs : public DialogService {
public:
    ConsoleDialogs(ConsoleOutput &output, bool force) : output_(output), force_(force) {}

    // The text of the confirmation the command itself stands for.
    void setOwnConfirmation(const QString &text) { ownConfirmation_ = text; }
    // A question the command answers Yes as the window does by default
    // (keeping a set's repeated first line once, which gives the file back).
    void answerYesTo(const QString &text) { yesTo_ << text; }
    // Whether a question was answered No.
    bool declined() const { return declined_; }
    // Whether an error message or failure report was shown.
    bool failed() const { return failed_; }

    Answer showMessage(MessageForm form, const QString &text, DefaultButton defaultButton) override;
    void failureReport(const QString &errorText) override;
    bool execute(FileDialog &) override { return false; }
    std::optional<QString> chooseFolder(const QString &, const QString &) override { return std::nullopt; }
    bool openFolder(const QString &) override { return false; }
    int execModal(QObject &) override { return 0; }

private:
    ConsoleOutput &output_;
    bool force_;
    QString ownConfirmation_;
    QStringList yesTo_;
    bool declined_ = false;
    bool failed_ = false;
};

// The line written after a question answered No.
QString answeredNoText();

} // namespace corvane::cli
