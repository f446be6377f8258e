#pragma once
// Whether a file holds other files' bytes one after another and nothing
// more, or the same bytes as another file, read a MiB at a time.
#include <QFile>
#include <QStringList>

inline bool isConcatenationOf(const QString &whole, const QStringList &pieces)
{
    QFile all(whole);
    if (!all.open(QIODevice::ReadOnly))
        return false;
    for (const QString &name : pieces) {
        QFile piece(name);
        if (!piece.open(QIODevice::ReadOnly))
            return false;
        while (!piece.atEnd()) {
            const QByteArray bytes = piece.read(1 << 20);
            if (bytes != all.read(bytes.size()))
                return false;
        }
    }
    return all.atEnd();
}

inline bool sameBytes(const QString &a, const QString &b)
{
    QFile first(a), second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) || first.size() != second.size())
        return false;
    while (!first.atEnd())
        if (first.read(1 << 20) != second.read(1 << 20))
            return false;
    return true;
}
