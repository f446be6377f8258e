#include "platform/paths.h"

namespace corvane::path {

const Rules &posixRules()
{
    static const Rules rules{QStringLiteral("/"), QLatin1Char('/')};
    return rules;
}

const Rules &windowsRules()
{
    // The colon ends a drive name ("C:movie.avi" has the folder part "C:").
    static const Rules rules{QStringLiteral("\\:"), QLatin1Char('\\')};
    return rules;
}

const Rules &nativeRules()
{
#ifdef _WIN32
    return windowsRules();
#else
    return posixRules();
#endif
}

namespace {

// Index of the last separator, -1 when there is none.
qsizetype lastSeparator(const QString &path, const Rules &rules)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (rules.separators.contains(path.at(i)))
            return i;
    }
    return -1;
}

} // namespace

QString extractFilePath(const QString &path, const Rules &rules)
{
    return path.left(lastSeparator(path, rules) + 1);
}

QString extractFileName(const QString &path, const Rules &rules)
{
    return path.mid(lastSeparator(path, rules) + 1);
}

QString extractFileExt(const QString &path, const Rules &rules)
{
    const qsizetype nameStart = lastSeparator(path, rules) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < nameStart)
        return QString();
    return path.mid(dot);
}

bool endsWithSeparator(const QString &path, const Rules &rules)
{
    return !path.isEmpty() && rules.separators.contains(path.back());
}

QString includeTrailingDelimiter(const QString &folder, const Rules &rules)
{
    // Only the delimiter itself counts: a drive name such as "D:" still needs
    // its backslash, or "D:" + name would mean the drive's current folder.
    if (folder.endsWith(rules.delimiter))
        return folder;
    return folder + rules.delimiter;
}

QString nativeSpelling(const QString &path, const Rules &rules)
{
    if (rules.delimiter != QLatin1Char('\\'))
        return path;
    QString spelled = path;
    return spelled.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

QString trim(const QString &text)
{
    auto isBlank = [](QChar c) { return c.unicode() <= 32; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace corvane::path
