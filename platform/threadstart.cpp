/*
 * Starts threads and turns the std::system_error of a refused start into the program's own Error,
 * with the system's reason stripped of its closing full stops.
 */
#include "platform/threadstart.h"

#include "platform/error.h"

#include <system_error>

namespace corvane {

QString threadStartFailedMessage(const QString &reason)
{
    return QStringLiteral("Cannot start a worker thread. %1").arg(reason);
}

std::thread startThread(std::function<void()> body)
{
    try {
        return std::thread(std::move(body));
    } catch (const std::system_error &error) {
        QString reason = QString::fromLocal8Bit(error.code().message());
        while (reason.endsWith(QLatin1Char('.')))
            reason.chop(1);
        throw Error(threadStartFailedMessage(reason));
    }
}

} // namespace corvane
