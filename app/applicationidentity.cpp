#include "app/applicationidentity.h"

#include "widgets/widgetfactory.h"

#include <QApplication>

namespace corvane {

void setUpApplicationIdentity()
{
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setDesktopFileName(QStringLiteral("corvane"));
    // Every window carries the program's icon, installed or not.
    QApplication::setWindowIcon(ui::applicationIcon());
}

} // namespace corvane
