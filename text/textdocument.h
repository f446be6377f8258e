#pragma once
// A small text document: its lines, the encoding and line-break kind that
// saving uses, and a selection. It reads files by the reading rule and writes
// them by the saving rule (text/textfile.h). The manual join page reads files
// through one and copies its text.
#include "text/positions.h"
#include "text/textfile.h"

namespace corvane {

class TextDocument {
public:
    // Replaces all lines with the text of the file and takes its encoding and
    // line-break kind. Raises "Cannot open file ..." and then leaves the
    // document as it was.
    void loadFromFile(const QString &path);
    // Writes the lines by the saving rule. Raises "Cannot create file ...".
    void saveToFile(const QString &path) const;

    const QStringList &lines() const { return text_.lines; }
    int64_t count() const { return text_.lines.size(); }
    void setLines(const QStringList &lines);
    // Appends copies of the lines after the last line.
    void addStrings(const QStringList &lines);
    // Removes all lines and the selection; the save settings stay.
    void clear();

    // The lines joined by CR LF, nothing after the last line.
    QString text() const;

    SaveEncoding saveEncoding() const { return text_.encoding; }
    LineBreakKind lineBreak() const { return text_.lineBreak; }

    // Selection from (1, 1) to the end of the last line; empty with no lines.
    void selectAll();
    bool selAvail() const { return anchor_ != caret_; }
    // The selected text, CR LF between lines.
    QString selText() const;
    TextPosition caretXY() const { return caret_; }

private:
    TextLines text_;
    TextPosition anchor_;
    TextPosition caret_;
};

} // namespace corvane
