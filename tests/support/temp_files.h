#pragma once
// A temporary folder per test with helpers to write and read whole files.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace corvane::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;
    // The folder with a trailing separator.
    QString path() const;
    QString file(const QString &name) const { return path() + name; }
    // A subfolder's path with its trailing separator (the folder is not made).
    QString folder(const QString &name) const { return path() + name + path().back(); }
    QString write(const QString &name, const QByteArray &bytes) const;

private:
    QTemporaryDir dir_;
};

QByteArray readAll(const QString &path);
void writeAll(const QString &path, const QByteArray &bytes);
// Bytes that differ from offset to offset, so a misplaced block shows.
QByteArray patternBytes(qint64 size, unsigned seed = 1);

} // namespace corvane::test
