#pragma once
// A text read from a file in the form the editable view's component holds it:
// UTF-8 (a lone surrogate in its three bytes, manualjoin/editorencoding.h),
// every line break CR LF, nothing after the last line, with the byte offset
// at which each line starts. A big file is so one buffer and a small record
// per line, and goes into the view in one call with no conversion there. The
// manual join page reads files through one.
#include "textcore/linebreakscanner.h"
#include "textcore/linestartindex.h"
#include "textcore/textfile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>

namespace corvane {

class EditorText {
public:
    // The reading rule (textcore/textfile.h) on the bytes of a whole file: the
    // lines are those readTextLines gives, each joined to the next by CR LF.
    static EditorText fromFileBytes(QByteArray fileBytes);

    // Replaces the text with that of the file and takes its encoding and
    // line-break kind. Raises "Cannot open file ..." and then keeps the text.
    void loadFromFile(const QString &path);
    // Removes all lines; the encoding and line-break kind stay.
    void clear();

    int64_t count() const { return lineStarts_.size(); }
    // Line `number` (from 1); the empty text out of range.
    QString line(int64_t number) const;
    QStringList lines() const;
    // The lines joined by CR LF, in the component's bytes.
    const QByteArray &bytes() const { return bytes_; }

    SaveEncoding saveEncoding() const { return encoding_; }
    LineBreakKind lineBreak() const { return lineBreak_; }

private:
    friend class EditorTextReader;

    QByteArray bytes_;
    LineStartIndex lineStarts_;
    SaveEncoding encoding_ = SaveEncoding::Utf16LE;
    LineBreakKind lineBreak_ = LineBreakKind::CrLf;
};

// How a step of reading goes on a worker: how much of it is done, in
// thousandths, for the window to show, and a request to stop early, after
// which the step's result is of no use.
struct ReadingSteps {
    std::atomic<int64_t> *permille = nullptr;
    const std::atomic<bool> *stop = nullptr;
    // The thousandths of a larger whole that the step takes.
    int from = 0;
    int span = 1000;
    bool stopped() const { return stop && stop->load(std::memory_order_relaxed); }
    void reached(int64_t done, int64_t of) const
    {
        if (permille && of > 0)
            permille->store(from + int(double(done) * span / double(of)), std::memory_order_relaxed);
    }
};

// Makes an EditorText of a file's bytes in two steps, so that what the text
// will take is known before it is made.
class EditorTextReader {
public:
    explicit EditorTextReader(QByteArray fileBytes);

    // What the text will take.
    struct Measure {
        int64_t bytes = 0;  // in the component's form
        int64_t lines = 0;
        bool holdsNul = false; // U+0000 somewhere: the file looks binary
        bool fileBytesAreText = false; // the text is made of the file's own bytes
    };
    // The first step: finds the lines and measures the text.
    Measure measure(const ReadingSteps &steps = {});
    // The second step, after the first: the text. The file's bytes are let
    // go (or become the text's own).
    EditorText make(const ReadingSteps &steps = {});

private:
    QByteArray file_;
    EncodingMark mark_;
    IndexedText indexed_; // of 8-bit text
    bool crLfOnly_ = false;
    char oneByteBreak_ = 0; // '\n' or '\r' when every break is that byte alone
    Measure measure_;
    BreaksSeen seen_;
};

} // namespace corvane
