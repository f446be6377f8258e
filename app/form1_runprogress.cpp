// What the window shows of a running split or join besides its bar: the
// line that tells how far it is, read from the run's progress a few times a
// second, what a close request taken during the run waits for, and where
// the focus goes back to.
#include "app/Unit1.h"

#include "app/focusreturn.h"
#include "platform/numfmt.h"
#include "widgets/pixelprogressbar.h"
#include "widgets/progresslinelabel.h"

#include <QLabel>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace {

// How often the line is read anew: at least twice a second, and seldom
// enough for a screen reader that speaks each change.
constexpr std::chrono::milliseconds kLineInterval{250};

std::chrono::milliseconds steadyNow()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

QString closeWaitText(corvane::RunKind kind)
{
    return kind == corvane::RunKind::Split
        ? QStringLiteral("Closing: the split stops after the current part, then Corvane closes.")
        : QStringLiteral("Closing: the join runs to its end (it cannot be stopped halfway), then Corvane closes.");
}

} // namespace

TForm1::RunInProgress::RunInProgress(TForm1 &form) : RunInProgress(form, RunView{}) {}

TForm1::RunInProgress::RunInProgress(TForm1 &form, const RunView &view)
    : form_(form), outer_(form.innermostRun_), view_(view), follower_(corvane::userDecimalSeparator()),
      focusReturn_(std::make_unique<corvane::FocusReturn>(form))
{
    ++form_.runsInProgress_;
    form_.innermostRun_ = this;
    if (!form_.runProgressTimer_) {
        form_.runProgressTimer_ = new QTimer(&form_);
        connect(form_.runProgressTimer_, &QTimer::timeout, &form_, [f = &form_] { f->showRunProgress(); });
    }
    if (!form_.runProgressTimer_->isActive())
        form_.runProgressTimer_->start(kLineInterval);
}

TForm1::RunInProgress::~RunInProgress()
{
    if (view_.line)
        view_.line->showLine(QString());
    --form_.runsInProgress_;
    form_.innermostRun_ = outer_;
    if (form_.runsInProgress_ == 0)
        form_.runProgressTimer_->stop();
}

void TForm1::showRunProgress()
{
    RunInProgress *run = innermostRun_;
    if (!run || !run->progress_ || !run->view_.line)
        return;
    const std::chrono::milliseconds now = runClock_ ? runClock_() : steadyNow();
    run->view_.line->showLine(run->follower_.lineAt(*run->progress_, now));
}

void TForm1::showCloseDuringRun()
{
    if (!innermostRun_)
        return;
    const RunView &view = innermostRun_->view_;
    StatusBar1->setText(closeWaitText(view.kind));
    // The page keeps showing its bar and line; everything the user could
    // act on is greyed: the page's controls, the other pages' tabs, the
    // buttons under the pages and the menus.
    if (view.page) {
        for (QWidget *child : view.page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!qobject_cast<corvane::PixelProgressBar *>(child) && child != view.line)
                child->setEnabled(false);
    }
    PageControl1->tabBar()->setEnabled(false);
    Panel1->setEnabled(false);
    menuBar()->setEnabled(false);
}
