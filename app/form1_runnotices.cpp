// A long split or join that ends while the user works in another program is
// told by the desktop's notification: what finished and where, or that it
// failed. The user who watches the window, or who closed it, is not told.
#include "app/Unit1.h"

#include <QApplication>

bool TForm1::programActive() { return QApplication::activeWindow() != nullptr; }

void TForm1::noticeIfUnseen(std::chrono::steady_clock::time_point started, bool activeAtEnd,
                            const corvane::RunNotice &notice)
{
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    if (notifier_ && corvane::noticeWanted(took, noticeAfter_, activeAtEnd, closeRequestedDuringRun_))
        notifier_->notify(notice.summary, notice.body);
}
