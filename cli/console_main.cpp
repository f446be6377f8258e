// The console twin of the program on Windows: the commands only.
#include "cli/commandline.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    return corvane::cli::runCommandLine(QCoreApplication::arguments());
}
