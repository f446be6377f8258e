#pragma once
// The main window running a split or join on sources of a few MiB, copied
// by the worker in small steps. After each step but the last of a unit the
// worker waits while the test looks at the window on the window's thread
// (inside the window's wait for the copy, so that what the test sends
// arrives as it would from the desktop during a copy), and a test may hold
// the worker there until something has happened on the window's thread.
#include "page_check_fixture.h"
#include "window_system_events.h"

#include "platform/copyworker.h"
#include "widgets/pixelprogressbar.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace corvane::test {

// Calls a function for every event an object receives.
class EventWatcher : public QObject {
public:
    explicit EventWatcher(std::function<void(QObject *, QEvent *)> watch) : watch_(std::move(watch)) {}
    bool eventFilter(QObject *object, QEvent *event) override
    {
        watch_(object, event);
        return false;
    }

private:
    std::function<void(QObject *, QEvent *)> watch_;
};

// What a button takes from the moment the watch starts: mouse presses while
// it is greyed, and clicks.
class ButtonWatch {
public:
    explicit ButtonWatch(QPushButton *button)
        : presses_([this, button](QObject *, QEvent *event) {
              if (event->type() == QEvent::MouseButtonPress && !button->isEnabled())
                  ++pressesWhileGreyed;
          })
    {
        button->installEventFilter(&presses_);
        QObject::connect(button, &QPushButton::clicked, &presses_, [this] { ++clicks; });
    }
    int pressesWhileGreyed = 0;
    int clicks = 0;

private:
    EventWatcher presses_;
};

struct RunTest : PageCheckTest {
    static constexpr int64_t kStep = int64_t(64) << 10;
    static constexpr int64_t kMiB = int64_t(1) << 20;

    // Runs on the window's thread after every step of a copy but the last,
    // with the bytes of the unit done; the worker waits meanwhile.
    std::function<void(int64_t done)> onStep;
    // Set by onStep: the worker stays where it is, the window running its
    // events, until this answers true (asked on the window's thread).
    std::function<bool()> holdWorkerUntil;
    bool heldTooLong = false;

    void SetUp() override
    {
        PageCheckTest::SetUp();
        CopySteps steps;
        steps.first = steps.smallest = steps.largest = kStep;
        steps.afterStep = [this](int64_t done) { afterStep(done); };
        form->setCopySteps(steps);
    }
    void TearDown() override { EXPECT_FALSE(heldTooLong) << "a held worker was never let go"; }

    // Runs `drawn` each time the bar is drawn at a new place during the run.
    void whenBarDrawn(PixelProgressBar *bar, std::function<void()> drawn)
    {
        QObject::connect(bar, &QProgressBar::valueChanged, form.get(), [drawn] { drawn(); });
    }

    // The program ends with its main window closed.
    void expectProgramEnded() const
    {
        EXPECT_FALSE(form->isVisible());
        EXPECT_FALSE(busy->isVisible());
        EXPECT_FALSE(form->closeRequestedDuringRun());
    }

    // The centre of a control, in its window's coordinates.
    static QPoint centreOf(const QWidget *control)
    {
        return control->mapTo(control->window(), control->rect().center());
    }
    // A click on the control as the desktop hands it to its window.
    static void clickAsTheDesktop(QWidget *control)
    {
        QTest::mouseClick(control->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, centreOf(control));
    }

    static int64_t sizeOf(const QString &path) { return QFileInfo(path).size(); }

private:
    // On the worker.
    void afterStep(int64_t done)
    {
        QMetaObject::invokeMethod(
            form.get(), [this, done] { if (onStep) onStep(done); }, Qt::BlockingQueuedConnection);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            bool held = false;
            QMetaObject::invokeMethod(
                form.get(),
                [this, &held] {
                    held = holdWorkerUntil && !holdWorkerUntil();
                    if (!held)
                        holdWorkerUntil = nullptr;
                },
                Qt::BlockingQueuedConnection);
            if (!held)
                return;
            if (std::chrono::steady_clock::now() > giveUp) {
                heldTooLong = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
};

} // namespace corvane::test
