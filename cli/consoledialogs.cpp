/*
 * Decides the engines' questions without a window and keeps two flags, declined_ and failed_,
 * which stay set once raised, so a command can ask at its end how things went.
 */
#include "cli/consoledialogs.h"

namespace corvane::cli {

QString answeredNoText() { return QStringLiteral("Answered No. Run the command again with --force to answer Yes."); }

Answer ConsoleDialogs::showMessage(MessageForm form, const QString &text, DefaultButton)
{
    const bool question = form == MessageForm::Confirmation || form == MessageForm::Warning;
    if (!question) {
        failed_ = failed_ || form == MessageForm::Error;
        output_.message(text);
        return Answer::Ok;
    }
    // The stored texts are compared whole: a question that differs by one character is declined
    // unless force_ is set.
    if (text == ownConfirmation_ || yesTo_.contains(text) || force_)
        return Answer::Yes;
    declined_ = true;
    output_.message(text.trimmed());
    output_.message(answeredNoText());
    return Answer::No;
}

void ConsoleDialogs::failureReport(const QString &errorText)
{
    failed_ = true;
    output_.message(failureReportText(errorText));
}

} // namespace corvane::cli
