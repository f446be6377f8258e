// Notifications on Windows: a balloon of the program's icon in the
// notification area, where the desktop has one; nothing otherwise.
#include "widgets/desktopnotifiers.h"
#include "widgets/widgetfactory.h"

#include <QSystemTrayIcon>
#include <QTimer>

namespace corvane {

namespace {

class TrayNotifier : public DesktopNotifier {
public:
    void notify(const QString &summary, const QString &body) override
    {
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            return;
        if (!icon_) {
            icon_ = std::make_unique<QSystemTrayIcon>(ui::applicationIcon());
            icon_->setToolTip(QStringLiteral("Corvane"));
            hide_.setSingleShot(true);
            QObject::connect(&hide_, &QTimer::timeout, icon_.get(), &QSystemTrayIcon::hide);
        }
        icon_->show();
        icon_->showMessage(summary, body, QSystemTrayIcon::Information);
        // The icon stays only as long as its message.
        hide_.start(15000);
    }

private:
    std::unique_ptr<QSystemTrayIcon> icon_;
    QTimer hide_;
};

} // namespace

std::unique_ptr<DesktopNotifier> makeDesktopNotifier() { return std::make_unique<TrayNotifier>(); }

} // namespace corvane
