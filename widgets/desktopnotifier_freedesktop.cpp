// Notifications through the desktop's notification service on the session
// bus (org.freedesktop.Notifications). Nothing waits for the service: its
// capabilities are asked for, and the notification follows when they come.
// With no bus or no service there is no answer, and the user sees nothing,
// as on a desktop that shows no notifications.
#include "widgets/desktopnotifiers.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace corvane {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

QDBusMessage notificationsCall(const QString &method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kService, method);
}

class FreedesktopNotifier : public DesktopNotifier {
public:
    void notify(const QString &summary, const QString &body) override
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return;
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(notificationsCall(QStringLiteral("GetCapabilities"))));
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                         [bus, summary, body](QDBusPendingCallWatcher *answered) mutable {
                             answered->deleteLater();
                             const QDBusPendingReply<QStringList> capabilities = *answered;
                             if (capabilities.isError())
                                 return;
                             // A service that reads markup in the body would
                             // take a file name's "&" or "<" for markup.
                             const bool markup = capabilities.value().contains(QStringLiteral("body-markup"));
                             QDBusMessage call = notificationsCall(QStringLiteral("Notify"));
                             // The desktop entry lets the desktop show the program's name and icon.
                             QVariantMap hints;
                             hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("corvane"));
                             call << QStringLiteral("Corvane") << uint(0) << QStringLiteral("corvane") << summary
                                  << (markup ? body.toHtmlEscaped() : body) << QStringList() << hints << int(-1);
                             bus.send(call);
                         });
    }
};

} // namespace

std::unique_ptr<DesktopNotifier> makeDesktopNotifier() { return std::make_unique<FreedesktopNotifier>(); }

} // namespace corvane
