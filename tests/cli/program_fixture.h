#pragma once
// Runs the program's commands as a user runs them from a shell: the real
// program in a process of its own, with no display, in a temporary folder.
#include "support/temp_files.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace corvane::test {

struct ProgramResult {
    int exitCode = -1;
    bool crashed = false;
    QByteArray out; // standard output
    QByteArray err; // standard error
};

// The environment without a display: the commands must run over SSH.
QProcessEnvironment headlessEnvironment();

// Runs `program` with the arguments in `folder` and waits for its end.
ProgramResult runProgram(const QString &program, const QStringList &arguments, const QString &folder,
                         const QProcessEnvironment &environment = headlessEnvironment());

struct ProgramTest : ::testing::Test {
    TempFolder dir;

    // The program as users run it (on Windows its console twin).
    static QString program();
    ProgramResult run(const QStringList &arguments) { return runProgram(program(), arguments, dir.path()); }
};

} // namespace corvane::test
