/*
 * Carries text between files and lists of lines. readTextLines decodes the bytes, splits the text
 * and records encoding, code page and break kind; encodeTextLines takes those same settings to
 * turn lines into bytes again. A file that mixes break kinds is written back with one kind
 * throughout.
 */
#include "textcore/textfile.h"

#include "platform/filestream.h"

namespace corvane {

QString lineBreakText(LineBreakKind kind)
{
    switch (kind) {
    case LineBreakKind::CrLf: return QStringLiteral("\r\n");
    case LineBreakKind::Lf: return QStringLiteral("\n");
    case LineBreakKind::Cr: return QStringLiteral("\r");
    case LineBreakKind::LineSeparator: return QString(QChar(kLineSeparator));
    }
    return {};
}

LineBreakKind BreaksSeen::kind() const
{
    if (lineSeparator)
        return LineBreakKind::LineSeparator;
    if (cr && !lf)
        return LineBreakKind::Cr;
    if (lf && !cr)
        return LineBreakKind::Lf;
    return LineBreakKind::CrLf;
}

QStringList splitLines(const QString &text, BreaksSeen *seen)
{
    QStringList lines;
    BreaksSeen found;
    const qsizetype n = text.size();
    const QChar *u = text.constData();
    qsizetype lineStart = 0;
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = u[i].unicode();
        if (c != u'\r' && c != u'\n' && c != kLineSeparator) {
            ++i;
            continue;
        }
        lines.append(text.mid(lineStart, i - lineStart));
        if (i < n && u[i].unicode() == kLineSeparator) {
            found.lineSeparator = true;
            ++i;
        }
        // The fixed order of these tests makes CR LF one break but LF CR two: "a\n\rb" splits into
        // "a", an empty line and "b".
        if (i < n && u[i].unicode() == u'\r') {
            found.cr = true;
            ++i;
        }
        if (i < n && u[i].unicode() == u'\n') {
            found.lf = true;
            ++i;
        }
        lineStart = i;
    }
    if (n > 0)
        lines.append(text.mid(lineStart));
    if (seen)
        *seen = found;
    return lines;
}

TextLines readTextLines(const QByteArray &fileBytes)
{
    const DecodedFile file = decodeFile(fileBytes.constData(), fileBytes.size());
    BreaksSeen seen;
    TextLines result;
    result.lines = splitLines(file.text, &seen);
    result.encoding = file.encoding;
    // splitLines has to fill seen first; a fresh BreaksSeen would answer CrLf whatever the text
    // holds.
    result.lineBreak = seen.kind();
    result.codePage = file.codePage;
    return result;
}

QByteArray encodeTextLines(const QStringList &lines, SaveEncoding encoding, LineBreakKind lineBreak,
                           AnsiCodePage codePage)
{
    // An empty list gives the mark alone, the same bytes as a list holding one empty line.
    return markOf(encoding) + encodeText(lines.join(lineBreakText(lineBreak)), encoding, codePage);
}

QByteArray readFileBytes(const QString &path)
{
    FileStream file = FileStream::openRead(path);
    QByteArray bytes;
    bytes.resize(file.size());
    int64_t done = 0;
    while (done < bytes.size()) {
        // A read may return fewer bytes than asked for, so the next one continues at done until
        // the size taken after opening is filled; bytes added to the file later are not read.
        const int64_t got = file.read(bytes.data() + done, bytes.size() - done);
        if (got <= 0)
            break; // the file shrank while it was read: keep what there was
        done += got;
    }
    bytes.truncate(done);
    return bytes;
}

void writeFileBytes(const QString &path, const QByteArray &bytes)
{
    // Creating empties an existing file before the first byte is written, so bytes must already
    // hold all that is to be kept.
    FileStream file = FileStream::create(path);
    file.write(bytes.constData(), bytes.size());
    file.close();
}

QString sourceChangedMessage(const QString &path)
{
    return QStringLiteral("The file \"%1\" has changed on disk since it was opened, so the text shown is no "
                          "longer what it holds. Nothing was saved. Please, open the file again.")
        .arg(path);
}

} // namespace corvane
