// Start-up. A command, --help, --version or arguments that make no sense run
// on the console without a window (cli/). Otherwise: the application object
// with its title, the main window, the help window and the busy dialog, in
// that order; the files given open on their page once the window is up; then
// the event loop until the main window closes.
#include "app/Unit1.h"
#include "app/applicationidentity.h"
#include "cli/arguments.h"
#include "cli/commandline.h"
#include "cli/programarguments.h"
#include "cli/windowarguments.h"
#include "help/Unit3.h"
#include "widgets/desktopnotifiers.h"
#include "widgets/qtdialogservice.h"
#include "split/Unit5.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

int main(int argc, char *argv[])
{
    if (corvane::cli::needsNoWindow(corvane::cli::parseArguments(corvane::cli::decodedArguments(argc, argv)))) {
        QCoreApplication application(argc, argv);
        return corvane::cli::runCommandLine(QCoreApplication::arguments(), corvane::cli::argumentBytes(argc, argv));
    }

    QApplication application(argc, argv);
    corvane::setUpApplicationIdentity();
    // The toolkit has taken its own options out of the arguments by now.
    const std::optional<corvane::cli::WindowOpening> opening = corvane::cli::windowOpening(
        corvane::cli::parseArguments(QCoreApplication::arguments()).window, QDir::currentPath());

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
    if (opening)
        QTimer::singleShot(0, &form1, [&form1, &opening] { form1.openAtStart(*opening); });
    return QApplication::exec();
}
