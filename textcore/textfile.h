#pragma once
// Reading a text file into lines and writing lines back to a file.
//
// Reading: the mark chooses the encoding (FF FE, FE FF, EF BB BF, else the
// 8-bit code page that the whole file's bytes choose) and is dropped; the text is split into lines at CR, LF and
// U+2028, one break being an optional U+2028, then an optional CR, then an
// optional LF. A text that ends with a break gets one more, empty, line; an
// empty text gives no lines. The encoding and the kind of line break found
// are kept for saving.
// Saving: the lines joined by the kept line break, nothing after the last
// line, encoded by the kept encoding after its mark.
#include "textcore/textencoding.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace corvane {

enum class LineBreakKind { CrLf, Lf, Cr, LineSeparator };

inline constexpr char16_t kLineSeparator = 0x2028;

// The characters of a line break.
QString lineBreakText(LineBreakKind kind);

// Which break characters a text holds, and the kind of break they give:
// U+2028 anywhere wins; else only CR, or only LF, gives that kind; CR LF
// otherwise (also when both lone CR and lone LF occur, or none at all).
struct BreaksSeen {
    bool lineSeparator = false;
    bool cr = false;
    bool lf = false;
    LineBreakKind kind() const;
};

// Lines and the settings that saving uses. A new one saves as UTF-16
// little-endian with CR LF. The code page counts only for text without a
// mark (Ansi): text read in one is saved in it, byte for byte.
struct TextLines {
    QStringList lines;
    SaveEncoding encoding = SaveEncoding::Utf16LE;
    LineBreakKind lineBreak = LineBreakKind::CrLf;
    AnsiCodePage codePage = AnsiCodePage::Utf8;
};

// Splits decoded text into lines by the break grouping above.
QStringList splitLines(const QString &text, BreaksSeen *seen = nullptr);

// The Reading rule on the bytes of a whole file.
TextLines readTextLines(const QByteArray &fileBytes);
// The Saving rule: the bytes of the file. `codePage` counts for Ansi only.
QByteArray encodeTextLines(const QStringList &lines, SaveEncoding encoding, LineBreakKind lineBreak,
                           AnsiCodePage codePage = AnsiCodePage::Utf8);

// The whole file in one piece. Raises "Cannot open file ..." when it cannot be
// opened, "Stream read error" when reading fails.
QByteArray readFileBytes(const QString &path);
// Creates (or empties) the file and writes the bytes. Raises "Cannot create
// file ..." or "Stream write error".
void writeFileBytes(const QString &path, const QByteArray &bytes);

// What a text page says when a file it reads or shows has changed on disk
// since it was opened: its text is no longer what the file holds.
QString sourceChangedMessage(const QString &path);

} // namespace corvane
