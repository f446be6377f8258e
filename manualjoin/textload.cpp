#include "manualjoin/textload.h"

#include "platform/error.h"
#include "textcore/textfile.h"

#include <algorithm>

namespace corvane {

namespace {
// The file is read in pieces of this size, so that the window sees the bytes
// go by and a stop is heard soon.
constexpr int64_t kReadPiece = int64_t(4) << 20;

ReadingSteps stepsOf(BackgroundJob::Progress &progress, int from, int span)
{
    return ReadingSteps{&progress.done, &progress.stopRequested, from, span};
}

void stopIfAsked(const ReadingSteps &steps)
{
    if (steps.stopped())
        throw JobStopped{};
}
} // namespace

EditorTextLoad::EditorTextLoad(const QString &path)
    : file_(FileStream::openRead(path)), opened_(file_.state()), bytes_(opened_.size, Qt::Uninitialized)
{
    char first[3] = {};
    mark_ = detectEncoding(first, file_.readAt(first, sizeof first, 0));
}

int64_t EditorTextLoad::leastTextBytes() const
{
    const int64_t text = opened_.size - mark_.markLength;
    const bool utf16 = mark_.encoding == SaveEncoding::Utf16LE || mark_.encoding == SaveEncoding::Utf16BE;
    return utf16 ? text / 2 : text;
}

void EditorTextLoad::readAndMeasure(BackgroundJob::Progress &progress)
{
    // Reading takes the first half of the step, measuring the second.
    const ReadingSteps reading = stepsOf(progress, 0, 500);
    QByteArray &bytes = bytes_;
    int64_t done = 0;
    while (done < bytes.size()) {
        stopIfAsked(reading);
        const int64_t got = file_.read(bytes.data() + done, std::min<int64_t>(kReadPiece, bytes.size() - done));
        if (got <= 0)
            break;
        done += got;
        reading.reached(done, bytes.size());
    }
    // A file that shrank, grew or was written meanwhile: what was read is
    // no text the file ever held.
    char more = 0;
    if (done != opened_.size || file_.read(&more, 1) != 0 || file_.state() != opened_)
        throw Error(sourceChangedMessage(file_.path()));
    reader_.emplace(std::move(bytes_));
    const ReadingSteps measuring = stepsOf(progress, 500, 500);
    measure_ = reader_->measure(measuring);
    stopIfAsked(measuring);
}

void EditorTextLoad::make(BackgroundJob::Progress &progress)
{
    const ReadingSteps making = stepsOf(progress, 0, 1000);
    text_ = reader_->make(making);
    reader_.reset();
    stopIfAsked(making);
}

} // namespace corvane
