/*
 * Turns argv into Qt lists without needing an application object; where both lists are filled, the
 * same index means the same argument.
 */
#include "cli/programarguments.h"

#include "platform/system.h"

namespace corvane::cli {

QStringList decodedArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

QList<QByteArray> argumentBytes(int argc, char **argv)
{
    QList<QByteArray> bytes;
    if (kWindowsBuild)
        return bytes;
    for (int i = 0; i < argc; ++i)
        bytes << QByteArray(argv[i]);
    return bytes;
}

} // namespace corvane::cli
