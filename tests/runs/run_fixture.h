#pragma once
// The main window running a split or join on sources of a few MiB, copied
// in small slices with a keep-alive after each, so that a test can act from
// inside a part or a source: it watches the page's bar, which is drawn anew
// with the bytes just before each keep-alive.
#include "page_check_fixture.h"
#include "window_system_events.h"

#include "widgets/pixelprogressbar.h"
#include "platform/slicedcopy.h"

#include <QFileInfo>
#include <functional>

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

struct RunTest : PageCheckTest {
    static constexpr int64_t kSlice = int64_t(64) << 10;
    static constexpr int64_t kMiB = int64_t(1) << 20;

    void SetUp() override
    {
        PageCheckTest::SetUp();
        CopyPacing pacing;
        pacing.keepAliveInterval = std::chrono::milliseconds(0);
        pacing.firstSlice = pacing.smallestSlice = pacing.largestSlice = kSlice;
        form->setCopyPacing(pacing);
    }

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

    static int64_t sizeOf(const QString &path) { return QFileInfo(path).size(); }
};

} // namespace corvane::test
