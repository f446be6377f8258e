#pragma once
// The reasons given for what is not a regular file, the same on every
// system: the engines work on regular files only and say what else they met.
#include <QString>

namespace corvane {

inline QString namedPipeReason() { return QStringLiteral("It is a named pipe"); }
inline QString socketReason() { return QStringLiteral("It is a socket"); }
inline QString characterDeviceReason() { return QStringLiteral("It is a character device"); }
inline QString blockDeviceReason() { return QStringLiteral("It is a block device"); }
inline QString notRegularFileReason() { return QStringLiteral("It is not a regular file"); }

} // namespace corvane
