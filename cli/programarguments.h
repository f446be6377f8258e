#pragma once
// The program's arguments before its application object exists, to tell a
// command from a start of the window.
#include <QByteArray>
#include <QList>
#include <QStringList>

namespace corvane::cli {

// The arguments as text.
QStringList decodedArguments(int argc, char **argv);

// The arguments' bytes where file names are bytes (POSIX), so that a name
// that is not UTF-8 can be shown as it is; empty where names are text.
QList<QByteArray> argumentBytes(int argc, char **argv);

} // namespace corvane::cli
