// Start-up: the application object with its title, the main window, the help
// window and the busy dialog, in that order; then the event loop until the
// main window closes.
#include "app/Unit1.h"
#include "app/applicationidentity.h"
#include "help/Unit3.h"
#include "widgets/desktopnotifiers.h"
#include "widgets/qtdialogservice.h"
#include "split/Unit5.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    corvane::setUpApplicationIdentity();

    corvane::QtDialogService dialogs;
    const std::unique_ptr<corvane::DesktopNotifier> notifier = corvane::makeDesktopNotifier();
    TForm1 form1(dialogs);
    form1.setNotifier(notifier.get());
    dialogs.setHomeWindow(&form1);
    TForm3 form3(&form1);
    form1.setHelpWindow(&form3);
    TForm5 form5(&form1);
    form1.setBusyDialog(&form5);

    form1.show();
    return QApplication::exec();
}
