/*
 * Starts a program as a child process on a copy of this process's environment, waits for it within
 * time limits, then collects its exit state and both output streams.
 */
#include "program_fixture.h"

#include "platform/system.h"

namespace corvane::test {

QProcessEnvironment headlessEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!kWindowsBuild) {
        // QT_QPA_PLATFORM goes too: an inherited choice such as "offscreen" would hide that a
        // command needs a display.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
    }
    return environment;
}

ProgramResult runProgram(const QString &program, const QStringList &arguments, const QString &folder,
                         const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    ProgramResult result;
    if (!process.waitForStarted(60000) || !process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        // Marks the test failed without stopping it; the caller gets exitCode -1 and empty
        // streams.
        ADD_FAILURE() << "the program did not run to its end: " << program.toStdString();
        return result;
    }
    // After a crash, exitCode means nothing.
    result.crashed = process.exitStatus() != QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

QString ProgramTest::program() { return QStringLiteral(CORVANE_PROGRAM); }

} // namespace corvane::test
