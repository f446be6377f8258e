#include "cli/consolenames.h"

#include "cli/shellquote.h"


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

// The positions after `at` where a character stands, the last one first.
QList<qsizetype> positionsAfter(const QString &text, qsizetype at, QChar c)
{
    QList<qsizetype> positions;
    for (qsizetype i = text.indexOf(c, at + 1); i >= 0; i = text.indexOf(c, i + 1))
        positions.prepend(i);
    return positions;
}

} // namespace

void ConsoleNames::addArgument(const QString &name, const QByteArray &bytes)
{
    add(name);
    bytes_.insert(name, bytes);
}

void ConsoleNames::add(const QString &name)
{
    if (!name.isEmpty())
        names_.insert(name);
}

void ConsoleNames::add(const QStringList &names)
{
    for (const QString &name : names)
        add(name);
}

void ConsoleNames::remove(const QString &name)
{
    names_.remove(name);
    bytes_.remove(name);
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
    for (qsizetype at = 0; at < text.size();) {
        // The longest known name in double quotes here, or on its own up to
        // a line's end.
        qsizetype taken = 0;
        QString name;
        if (text.at(at) == QLatin1Char('"')) {
            for (const qsizetype close : positionsAfter(text, at, QLatin1Char('"'))) {
                name = text.mid(at + 1, close - at - 1);
                if (names_.contains(name)) {
                    taken = close + 1 - at;
                    break;
                }
            }
        }
        if (taken == 0 && startsBareName(text, at)) {
            QList<qsizetype> ends = positionsAfter(text, at, QLatin1Char('\n'));
            ends.prepend(text.size());
            for (const qsizetype end : ends) {
                name = text.mid(at, end - at);
                if (names_.contains(name)) {
                    taken = end - at;
                    break;
                }
            }
        }
        if (taken > 0) {
            out += plain.toUtf8() + quoted(name);
            plain.clear();
            at += taken;
            continue;
        }
        plain += isControl(text.at(at)) ? QChar(QLatin1Char('?')) : text.at(at);
        ++at;
    }
    return out + plain.toUtf8();
}

} // namespace corvane::cli
