/*
 * Gives each message form its dialog caption and closes a failure report's text with a full stop.
 */
#include "platform/dialogservice.h"

namespace corvane {

QString captionOf(MessageForm form)
{
    switch (form) {
    case MessageForm::Plain: return applicationTitle();
    case MessageForm::Confirmation: return QStringLiteral("Confirm");
    case MessageForm::Warning: return QStringLiteral("Warning");
    case MessageForm::Error: return QStringLiteral("Error");
    case MessageForm::Information: return QStringLiteral("Information");
    }
    return applicationTitle();
}

QString failureReportText(const QString &message)
{
    // "Stream read error" gains a stop, while text ending in ".", ")" or "!" stays as it is.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

} // namespace corvane
