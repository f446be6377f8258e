#include "manualjoin/textload.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimer>

namespace corvane {

namespace {
// The file is read in pieces of this size, so that the window sees the bytes
// go by and a stop is heard soon.
constexpr int64_t kReadPiece = int64_t(4) << 20;
} // namespace

EditorTextLoad::EditorTextLoad(const QString &path) : file_(FileStream::openRead(path)), fileSize_(file_.size()) {}

EditorTextLoad::~EditorTextLoad()
{
    stop();
    join();
}

void EditorTextLoad::join()
{
    if (thread_.joinable())
        thread_.join();
}

void EditorTextLoad::start(std::function<void()> step)
{
    join();
    permille_.store(0, std::memory_order_relaxed);
    finished_.store(false, std::memory_order_release);
    thread_ = std::thread([this, step = std::move(step)] {
        try {
            step();
        } catch (...) {
            failure_ = std::current_exception();
        }
        std::function<void()> ended;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_.store(true, std::memory_order_release);
            ended = std::move(whenEnded_);
        }
        ended_.notify_all();
        if (ended)
            ended();
    });
}

void EditorTextLoad::startMeasuring()
{
    start([this] {
        // Reading takes the first half of the step, measuring the second.
        QByteArray bytes;
        bytes.resize(fileSize_);
        int64_t done = 0;
        while (done < bytes.size() && !stop_.load(std::memory_order_relaxed)) {
            const int64_t got = file_.read(bytes.data() + done, std::min<int64_t>(kReadPiece, bytes.size() - done));
            if (got <= 0)
                break; // the file shrank while it was read: keep what there was
            done += got;
            permille_.store(int(done * 500 / std::max<int64_t>(fileSize_, 1)), std::memory_order_relaxed);
        }
        bytes.truncate(done);
        reader_.emplace(std::move(bytes));
        measure_ = reader_->measure(ReadingSteps{&permille_, &stop_, 500, 500});
    });
}

void EditorTextLoad::startMaking()
{
    start([this] {
        text_ = reader_->make(ReadingSteps{&permille_, &stop_});
        reader_.reset();
    });
}

void EditorTextLoad::whenFinished(std::function<void()> ended)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (!isFinished()) {
        whenEnded_ = std::move(ended);
        return;
    }
    lock.unlock();
    if (ended)
        ended();
}

bool EditorTextLoad::waitFor(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return ended_.wait_for(lock, timeout, [this] { return isFinished(); });
}

EditorTextReader::Measure EditorTextLoad::measure()
{
    join();
    if (failure_)
        std::rethrow_exception(std::exchange(failure_, nullptr));
    return measure_;
}

EditorText EditorTextLoad::takeText()
{
    join();
    if (failure_)
        std::rethrow_exception(std::exchange(failure_, nullptr));
    return std::move(text_);
}

void waitInEventLoop(EditorTextLoad &load, std::chrono::milliseconds interval, const std::function<void()> &tick)
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher && !load.isFinished()) {
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticks, &QTimer::timeout, [&tick] { tick(); });
        ticks.start(interval);
        // The end wakes the loop at once, however long its wait would be.
        load.whenFinished([dispatcher] { dispatcher->wakeUp(); });
        while (!load.isFinished())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    load.waitFor(std::chrono::hours(24 * 365));
}

} // namespace corvane
