#include "support/temp_files.h"

#include "support/special_files.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace corvane::test {

TempFolder::TempFolder() { EXPECT_TRUE(dir_.isValid()); }

// Some tests leave names that are not valid UTF-8, which the toolkit's own
// removal cannot reach.
TempFolder::~TempFolder() { removeContentsByBytes(dir_.path()); }

// In the system's own spelling (backslashes on Windows), as the program's
// dialogs hand paths over.
QString TempFolder::path() const { return QDir::toNativeSeparators(dir_.path() + QLatin1Char('/')); }

QString TempFolder::write(const QString &name, const QByteArray &bytes) const
{
    writeAll(file(name), bytes);
    return file(name);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return f.readAll();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

QByteArray patternBytes(qint64 size, unsigned seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    unsigned state = seed * 2654435761u + 1;
    for (qint64 i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(state >> 16);
    }
    return bytes;
}

} // namespace corvane::test
