#pragma once
// Reading a file for the manual join page on a worker thread, so that the
// window goes on answering while a big file is read and decoded. The file is
// opened, and so claimed, on the window's thread; the worker reads it whole,
// finds its lines and measures its text (the first step), then makes the text
// (the second step). The window starts each step once it has looked at what
// the one before found. The worker touches no widget, dialog or claim.
#include "manualjoin/editortext.h"
#include "platform/filestream.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace corvane {

class EditorTextLoad {
public:
    // Opens the file. Raises "Cannot open file ...".
    explicit EditorTextLoad(const QString &path);
    // Stops a step that still runs and waits for it.
    ~EditorTextLoad();
    EditorTextLoad(const EditorTextLoad &) = delete;
    EditorTextLoad &operator=(const EditorTextLoad &) = delete;

    int64_t fileSize() const { return fileSize_; }

    // The first step: reads the file and measures its text.
    void startMeasuring();
    // The second step, once the first has ended: makes the text.
    void startMaking();

    // Any thread: whether the step has ended, and how far it is (thousandths).
    bool isFinished() const { return finished_.load(std::memory_order_acquire); }
    int permille() const { return permille_.load(std::memory_order_relaxed); }
    // Any thread: asks the step to end early; its result is then of no use.
    void stop() { stop_.store(true, std::memory_order_relaxed); }
    // Runs `ended` once the step has ended: on the worker as it ends, or at
    // once when it has ended already. It must not wait for anything.
    void whenFinished(std::function<void()> ended);
    // Waits for the step's end for at most `timeout`; true once it has ended.
    bool waitFor(std::chrono::milliseconds timeout);

    // After the first step: what the text will take. Raises the failure of
    // reading, if any ("Stream read error").
    EditorTextReader::Measure measure();
    // After the second step: the text.
    EditorText takeText();

private:
    void start(std::function<void()> step);
    void join();

    FileStream file_;
    int64_t fileSize_ = 0;
    std::optional<EditorTextReader> reader_;
    EditorTextReader::Measure measure_;
    EditorText text_;

    std::atomic<int> permille_{0};
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{true};
    std::mutex mutex_;
    std::condition_variable ended_;
    std::function<void()> whenEnded_;
    std::exception_ptr failure_;
    std::thread thread_;
};

// Waits for the step on the calling thread while running its event loop:
// windows repaint and every event is delivered; `tick` runs about every
// `interval`. Returns once the step has ended. Without an event loop it only
// waits.
void waitInEventLoop(EditorTextLoad &load, std::chrono::milliseconds interval, const std::function<void()> &tick);

} // namespace corvane
