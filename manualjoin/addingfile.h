#pragma once
// How the main window looks and answers while the manual join page adds a
// file. A quick add changes nothing on the screen. Once an add has taken
// longer than a moment, the window is disabled and the document gives way to
// the panel's caption "Loading File ..." with how far the add is; the window
// then answers again (repaints, the desktop's close, assistive tools) while
// the work goes on, and input for it goes nowhere. At the end the input that
// came meanwhile is taken while the window is still disabled, so that none of
// it acts afterwards; then the document, the window and the focus are back.
//
// While a worker reads or decodes, the window's thread faults in, a slice at
// a time, the memory the document will grow into (platform/warmheap.h).
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>

class QLabel;
class QWidget;

namespace corvane {

class BackgroundJob;
class WarmHeap;

class AddingFile {
public:
    // `window` is disabled, `document` hidden to show `caption`;
    // `takeHeldInput` processes the events that wait.
    AddingFile(QWidget &window, QWidget &document, QLabel &caption, std::function<void()> takeHeldInput);
    ~AddingFile() { end(); }
    AddingFile(const AddingFile &) = delete;
    AddingFile &operator=(const AddingFile &) = delete;

    // How long the window may go without answering before the busy look.
    static constexpr std::chrono::milliseconds kQuietTime{40};

    // Waits for a job of the add, which stands for the thousandths `from` to
    // `from` + `span` of it, warming `warm` meanwhile; false when
    // `stopRequested` asked the add to stop (the job is asked too).
    bool waitFor(BackgroundJob &job, int from, int span, const std::function<bool()> &stopRequested, WarmHeap &warm);
    // Warms what `warm` holds to the end, letting the window answer between
    // slices once the busy look is on; `permille` of the add is done.
    void finishWarming(WarmHeap &warm, int permille);
    // Between two slices of work on the window's thread, `permille` of the
    // add done: lets the window answer once the busy look is on.
    void between(int permille);
    // Back to the window as it was (also when the add stops or fails).
    void end();
    bool busy() const { return busy_; }

private:
    void beBusy();
    void show(int permille);

    QWidget &window_;
    QWidget &document_;
    QLabel &caption_;
    QString captionText_;
    std::function<void()> takeHeldInput_;
    QPointer<QWidget> focus_;
    QElapsedTimer started_;
    QElapsedTimer shown_;
    bool busy_ = false;
};

} // namespace corvane
