/*
 * Detects a first line shared by all parts and words the texts about it. Part 1 is read up to a
 * fixed limit to find its line, then each later part is read only as far as that line is long. Any
 * read error counts as no shared line.
 */
#include "join/repeatedline.h"

#include "platform/error.h"
#include "platform/filestream.h"
#include "split/lineends.h"

#include <algorithm>

namespace corvane {

namespace {

// The first `count` bytes of a file, fewer when it is shorter.
QByteArray headOf(const QString &path, qsizetype count)
{
    FileStream file = FileStream::openRead(path);
    QByteArray head(std::min<int64_t>(count, file.size()), Qt::Uninitialized);
    qsizetype got = 0;
    // One read may bring fewer bytes than asked for, so it repeats until the buffer is full or
    // nothing more comes; the truncate below then drops the uninitialized rest.
    while (got < head.size()) {
        const int64_t n = file.readAt(head.data() + got, head.size() - got, got);
        if (n <= 0)
            break;
        got += qsizetype(n);
    }
    head.truncate(got);
    return head;
}

// How a line is shown in a question: without its line end, a long one cut.
QString shownLine(const QByteArray &line)
{
    constexpr qsizetype kShown = 80;
    QByteArray text = line;
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    QString shown = QString::fromUtf8(text);
    if (shown.size() > kShown)
        shown = shown.left(kShown) + QStringLiteral("\u2026");
    return shown;
}

} // namespace

std::optional<QByteArray> repeatedFirstLine(const QStringList &parts)
{
    if (parts.size() < 2)
        return std::nullopt;
    try {
        const QByteArray first = headOf(parts.first(), kLongestRepeatedLine);
        const int64_t lineFeed = firstLineFeed(first.constData(), first.size());
        if (lineFeed < 0)
            return std::nullopt;
        // The line feed belongs to the line: for "id\r\n" it is found at 3 and 4 bytes are taken.
        const QByteArray line = first.left(qsizetype(lineFeed) + 1);
        // A part shorter than the line gives a shorter head, which compares unequal and ends the
        // search.
        for (qsizetype i = 1; i < parts.size(); ++i)
            if (headOf(parts.at(i), line.size()) != line)
                return std::nullopt;
        return line;
    } catch (const Error &) {
        return std::nullopt;
    }
}

QString keepLineOnceQuestion(qsizetype parts, const QByteArray &line)
{
    // The line goes in last: a "%2" within its text would otherwise be taken for a place to fill.
    return QStringLiteral("Each of the %1 parts begins with the line \"%2\". Keep this line only once, as in the "
                          "file that was split?")
        .arg(parts)
        .arg(shownLine(line));
}

QString partLacksLineMessage(const QString &part)
{
    return QStringLiteral("The part \"%1\" no longer begins with the line that began every part when the join "
                          "started. The joined file is left as far as it was written.")
        .arg(part);
}

} // namespace corvane
