#pragma once
// What every fault test checks after the fault: the files the run opened are
// closed again, and no byte of any source changed.
#include "support/qt_printers.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace corvane::test {

// The number of descriptors this process holds open (/proc/self/fd), leaving
// out the toolkit's own event descriptors; 0 where the system keeps no such
// list (Windows).
int openDescriptorCount();
// What each descriptor is open on ("3 -> /tmp/x"), for failure messages.
QStringList openDescriptorTargets();
// The files under `folder` that this process holds open (on Windows: that
// refuse a writer, as the program's open streams make them).
QStringList filesHeldOpenIn(const QString &folder);

// SHA-256 of a file's bytes; empty when it cannot be read.
QByteArray checksumOf(const QString &path);
// The checksums of the given files, by path.
QMap<QString, QByteArray> checksumsOf(const QStringList &paths);

// True when the path itself (not a link to it) is a character device.
bool isCharacterDevice(const char *path);

} // namespace corvane::test
