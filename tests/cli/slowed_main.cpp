// The command line on the fault-hook streams, for the tests that interrupt a
// run: with CORVANE_TEST_WRITE_BYTES_PER_SECOND set, every write goes at that
// speed, as on a slow disk.
#include "cli/commandline.h"
#include "cli/programarguments.h"
#include "stream_faults.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const qint64 speed = qEnvironmentVariableIntValue("CORVANE_TEST_WRITE_BYTES_PER_SECOND");
    if (speed > 0)
        corvane::faults::slowWritesAfter(0, speed);
    return corvane::cli::runCommandLine(QCoreApplication::arguments(), corvane::cli::argumentBytes(argc, argv));
}
