#include "cli/consolenames.h"

#include "cli/shellquote.h"

#include <algorithm>

namespace corvane::cli {

namespace {

bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != '\n') || (u >= 0x7F && u <= 0x9F);
}

// Where a name on its own may start: at a line's start, or after ": ".
bool startsBareName(const QString &text, qsizetype at)
{
    return at == 0 || text.at(at - 1) == QLatin1Char('\n')
           || (at >= 2 && text.at(at - 1) == QLatin1Char(' ') && text.at(at - 2) == QLatin1Char(':'));
}

bool endsBareName(const QString &text, qsizetype at) { return at == text.size() || text.at(at) == QLatin1Char('\n'); }

bool holdsAt(const QString &text, qsizetype at, const QString &name)
{
    return at + name.size() <= text.size() && QStringView(text).sliced(at, name.size()) == name;
}

} // namespace

void ConsoleNames::addArgument(const QString &name, const QByteArray &bytes)
{
    add(name);
    bytes_.insert(name, bytes);
}

void ConsoleNames::add(const QString &name)
{
    if (name.isEmpty() || longestFirst_.contains(name))
        return;
    const auto at = std::lower_bound(longestFirst_.begin(), longestFirst_.end(), name,
                                     [](const QString &a, const QString &b) { return a.size() > b.size(); });
    longestFirst_.insert(at, name);
}

void ConsoleNames::add(const QStringList &names)
{
    for (const QString &name : names)
        add(name);
}

QByteArray ConsoleNames::quoted(const QString &name) const
{
    const auto known = bytes_.constFind(name);
    return shellQuoted(known != bytes_.constEnd() ? *known : name.toUtf8());
}

QByteArray ConsoleNames::consoleText(const QString &message) const
{
    QString text = message;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    QByteArray out;
    QString plain; // the text since the last name, still to be written
    const auto flushPlain = [&] {
        out += plain.toUtf8();
        plain.clear();
    };
    for (qsizetype at = 0; at < text.size();) {
        const bool inQuotes = text.at(at) == QLatin1Char('"');
        const bool bare = startsBareName(text, at);
        qsizetype taken = 0;
        if (inQuotes || bare) {
            for (const QString &name : longestFirst_) {
                if (inQuotes && holdsAt(text, at + 1, name) && holdsAt(text, at + 1 + name.size(), QStringLiteral("\""))) {
                    taken = name.size() + 2;
                } else if (bare && holdsAt(text, at, name) && endsBareName(text, at + name.size())) {
                    taken = name.size();
                }
                if (taken > 0) {
                    flushPlain();
                    out += quoted(name);
                    break;
                }
            }
        }
        if (taken > 0) {
            at += taken;
            continue;
        }
        plain += isControl(text.at(at)) ? QChar(QLatin1Char('?')) : text.at(at);
        ++at;
    }
    flushPlain();
    return out;
}

} // namespace corvane::cli
