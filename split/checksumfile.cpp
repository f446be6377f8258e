/*
 * Turns lists of names and digests into checksum text and back. Writing goes through
 * checksumFileText, which has checksumName escape a name where needed, and on into a
 * FileReplacement. Reading loads the file whole, cuts it into lines and hands each to parseLine,
 * which undoes the escaping. One malformed line rejects the entire text, and its number travels
 * out through badLine into the thrown message.
 */
#include "split/checksumfile.h"

#include "platform/error.h"
#include "platform/filereplacement.h"
#include "platform/filestream.h"

namespace corvane {

namespace {

// A raw line feed would cut the entry in two when it is read back, and a carriage return ending a
// name would be chopped off as part of a CR LF line end.
bool needsEscape(const QByteArray &name)
{
    return name.contains('\\') || name.contains('\n') || name.contains('\r');
}

QByteArray escaped(const QByteArray &name)
{
    QByteArray out;
    out.reserve(name.size() + 8);
    for (const char c : name) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

std::optional<QByteArray> unescaped(QByteArrayView name)
{
    QByteArray out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] != '\\') {
            out += name[i];
            continue;
        }
        // Steps onto the character after the backslash; a backslash as the last byte has none, so
        // the name is refused.
        if (++i == name.size())
            return std::nullopt;
        switch (name[i]) {
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

std::optional<ChecksumLine> parseLine(QByteArrayView line)
{
    const bool escapedName = line.startsWith('\\');
    if (escapedName)
        line = line.sliced(1);
    constexpr qsizetype kHexDigits = 64;
    ChecksumLine parsed;
    // The shortest line is 64 digits, two separators and one byte of name, 67 in all. The size
    // test comes first so that the indexing after it stays in range.
    if (line.size() < kHexDigits + 3 || !digestFromHex(line.first(kHexDigits), parsed.digest)
        || line[kHexDigits] != ' ' || (line[kHexDigits + 1] != ' ' && line[kHexDigits + 1] != '*'))
        return std::nullopt;
    const QByteArrayView rawName = line.sliced(kHexDigits + 2);
    // Without the leading mark a backslash is an ordinary byte: the four bytes a\nb stay as they
    // are, while in a marked line they become a, a line feed and b.
    const std::optional<QByteArray> name = escapedName ? unescaped(rawName) : QByteArray(rawName.toByteArray());
    if (!name || name->isEmpty())
        return std::nullopt;
    parsed.name = QString::fromUtf8(*name);
    return parsed;
}

} // namespace

ChecksumName checksumName(const QString &name)
{
    const QByteArray bytes = name.toUtf8();
    if (!needsEscape(bytes))
        return {bytes, false};
    return {escaped(bytes), true};
}

QString checksumFilePath(const QString &splitFilePath) { return splitFilePath + QStringLiteral(".sha256"); }

QByteArray checksumFileText(const QList<ChecksumLine> &lines)
{
    QByteArray text;
    for (const ChecksumLine &line : lines) {
        const ChecksumName name = checksumName(line.name);
        if (name.escaped)
            text += '\\';
        text += hexOf(line.digest).toLatin1();
        text += "  ";
        text += name.field;
        text += '\n';
    }
    return text;
}

std::optional<QList<ChecksumLine>> parseChecksumFile(QByteArrayView text, int *badLine)
{
    QList<ChecksumLine> lines;
    int number = 0;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        QByteArrayView line = text.sliced(start, end - start);
        start = end + 1;
        // Counted before blank lines are skipped, so the number reported is the line's place in
        // the file.
        ++number;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const std::optional<ChecksumLine> parsed = parseLine(line);
        if (!parsed) {
            if (badLine)
                *badLine = number;
            return std::nullopt;
        }
        lines << *parsed;
    }
    return lines;
}

void writeChecksumFile(const QString &path, const QList<ChecksumLine> &lines)
{
    const QByteArray text = checksumFileText(lines);
    FileReplacement file(path);
    file.stream().write(text.constData(), text.size());
    file.putInPlace();
}

QString malformedChecksumFileMessage(const QString &path, int line)
{
    return QStringLiteral("The checksum file \"%1\" cannot be used: line %2 is not a SHA-256 checksum line "
                          "(64 hexadecimal digits, two blanks and a file name).")
        .arg(path, QString::number(line));
}

QList<ChecksumLine> readChecksumFile(const QString &path)
{
    FileStream file = FileStream::openRead(path);
    // A line per part: even a set of a million parts stays far below this.
    constexpr int64_t kLargest = int64_t(256) << 20;
    const int64_t size = file.size();
    if (size > kLargest)
        throw Error(malformedChecksumFileMessage(path, 1));
    QByteArray text(qsizetype(size), Qt::Uninitialized);
    qsizetype got = 0;
    // A read may deliver less than was asked for, so it repeats until the buffer is full or the
    // file ends; truncating then drops the uninitialized tail.
    while (got < text.size()) {
        const int64_t n = file.read(text.data() + got, text.size() - got);
        if (n == 0)
            break;
        got += qsizetype(n);
    }
    text.truncate(got);
    file.close();
    int badLine = 0;
    std::optional<QList<ChecksumLine>> lines = parseChecksumFile(text, &badLine);
    if (!lines)
        throw Error(malformedChecksumFileMessage(path, badLine));
    return *lines;
}

} // namespace corvane
