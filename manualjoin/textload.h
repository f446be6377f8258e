#pragma once
// Reading a file for the manual join page off the window's thread, so that
// the window goes on answering while a big file is read and decoded. The file
// is opened, and so claimed, on the window's thread; its two steps run as
// jobs on workers (platform/backgroundjob.h), each counting the thousandths
// of it done in its progress: the first reads the file whole, finds its
// lines and measures its text, the second makes the text. The window starts
// the second once it has looked at what the first found. A file that changes
// on disk while it is read is refused. The steps touch no widget, dialog or
// claim.
#include "manualjoin/editortext.h"
#include "platform/backgroundjob.h"
#include "platform/filestream.h"
#include "textcore/textencoding.h"

#include <QString>
#include <optional>

namespace corvane {

class EditorTextLoad {
public:
    // Opens the file and makes room for its bytes, on the calling thread's
    // heap. Raises "Cannot open file ...".
    explicit EditorTextLoad(const QString &path);

    int64_t fileSize() const { return opened_.size; }
    // The fewest bytes its text can take in the editor, by the file's mark:
    // half the file in UTF-16, else every byte at least one.
    int64_t leastTextBytes() const;

    // The first step: reads the file and measures its text. Raises "Stream
    // read error", the refusal of a file that changed on disk meanwhile
    // (sourceChangedMessage, textcore/textfile.h), or JobStopped.
    void readAndMeasure(BackgroundJob::Progress &progress);
    // After the first step: what the text will take.
    const EditorTextReader::Measure &measure() const { return measure_; }

    // The second step: makes the text. Raises JobStopped.
    void make(BackgroundJob::Progress &progress);
    // After the second step: the text.
    EditorText takeText() { return std::move(text_); }

private:
    FileStream file_;
    FileState opened_;
    QByteArray bytes_;
    EncodingMark mark_;
    std::optional<EditorTextReader> reader_;
    EditorTextReader::Measure measure_;
    EditorText text_;
};

} // namespace corvane
