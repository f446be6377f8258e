// Start-up: the application object with its title, the main window, the help
// window and the busy dialog, in that order; then the event loop until the
// main window closes.
#include "app/Unit1.h"
#include "help/Unit3.h"
#include "platform/qtdialogservice.h"
#include "platform/widgetfactory.h"
#include "split/Unit5.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Corvane"));
    QApplication::setDesktopFileName(QStringLiteral("corvane"));
    // Every window carries the program's icon, installed or not.
    QApplication::setWindowIcon(corvane::ui::applicationIcon());

    corvane::QtDialogService dialogs;
    TForm1 form1(dialogs);
    TForm3 form3(&form1);
    form1.setHelpWindow(&form3);
    TForm5 form5(&form1);
    form1.setBusyDialog(&form5);

    form1.show();
    return QApplication::exec();
}
