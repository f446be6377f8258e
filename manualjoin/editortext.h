#pragma once
// A text read from a file in the form the editable view's component holds
// it: UTF-8, every line break CR LF, nothing after the last line, with the
// byte offset at which each line starts. A big file is so one buffer and a
// small record per line, and goes into the view in one call with no
// conversion there. The manual join page reads files through one.
#include "textcore/linestartindex.h"
#include "textcore/textfile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace corvane {

class EditorText {
public:
    // The reading rule (textcore/textfile.h) on the bytes of a whole file: the
    // lines are those readTextLines gives, each joined to the next by CR LF.
    // A lone surrogate of a UTF-16 file becomes '?', as the component keeps
    // no lone surrogates.
    static EditorText fromFileBytes(const QByteArray &fileBytes);

    // Replaces the text with that of the file and takes its encoding and
    // line-break kind. Raises "Cannot open file ..." and then keeps the text.
    void loadFromFile(const QString &path);
    // Removes all lines; the encoding and line-break kind stay.
    void clear();

    int64_t count() const { return lineStarts_.size(); }
    // Line `number` (from 1); the empty text out of range.
    QString line(int64_t number) const;
    QStringList lines() const;
    // The lines joined by CR LF, in UTF-8.
    const QByteArray &bytes() const { return bytes_; }

    SaveEncoding saveEncoding() const { return encoding_; }
    LineBreakKind lineBreak() const { return lineBreak_; }

private:
    QByteArray bytes_;
    LineStartIndex lineStarts_;
    SaveEncoding encoding_ = SaveEncoding::Utf16LE;
    LineBreakKind lineBreak_ = LineBreakKind::CrLf;
};

} // namespace corvane
