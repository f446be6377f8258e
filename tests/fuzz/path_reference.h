#pragma once
// Plain reference versions of the path and string rules, for the fuzz
// targets to check the core's answers against.
#include <QString>

namespace corvane::fuzz {

inline qsizetype referenceLastSeparator(const QString &path, const QString &separators)
{
    qsizetype last = -1;
    for (qsizetype i = 0; i < path.size(); ++i)
        if (separators.contains(path[i]))
            last = i;
    return last;
}

inline QString referenceFileName(const QString &path, const QString &separators)
{
    return path.mid(referenceLastSeparator(path, separators) + 1);
}

inline QString referenceFilePath(const QString &path, const QString &separators)
{
    return path.left(referenceLastSeparator(path, separators) + 1);
}

// From the last dot of the file name on; empty when the name has no dot.
inline QString referenceFileExt(const QString &path, const QString &separators)
{
    const QString name = referenceFileName(path, separators);
    qsizetype dot = -1;
    for (qsizetype i = 0; i < name.size(); ++i)
        if (name[i] == u'.')
            dot = i;
    return dot < 0 ? QString() : name.mid(dot);
}

// Every occurrence of `what` replaced by `with`, scanning left to right and
// going on after each replaced occurrence.
inline QString referenceReplaceAll(const QString &text, const QString &what, const QString &with)
{
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!what.isEmpty() && i + what.size() <= text.size() && QStringView(text).mid(i, what.size()) == what) {
            out += with;
            i += what.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

} // namespace corvane::fuzz
