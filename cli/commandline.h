#pragma once
// The program without its window: a command (split, merge, join, verify),
// --help, --version, or a usage error. Needs a QCoreApplication and no
// display.
#include <QByteArray>
#include <QList>
#include <QStringList>

namespace corvane::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitInterrupted = 130;

// `arguments` as the program got them, its own name first; `argumentBytes`
// the same as the system gave them (for names whose bytes are not UTF-8),
// or empty where the system gives text. Returns the exit status.
int runCommandLine(const QStringList &arguments, const QList<QByteArray> &argumentBytes = {});

} // namespace corvane::cli
