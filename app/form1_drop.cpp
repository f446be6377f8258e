// Files dropped from the file manager on a page do what the page's open
// command does with them, without its dialog.
#include "app/Unit1.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTabWidget>

// Enter, move and drop all ask this; the drop asks anew because a run may have started or the
// window been disabled since the drag came in. Data without a single local file is refused.
bool TForm1::acceptsDrop(const QMimeData *data) const
{
    return data && data->hasUrls() && isEnabled() && runsInProgress_ == 0
           && !corvane::localFilesOf(data->urls()).isEmpty();
}

void TForm1::dragEnterEvent(QDragEnterEvent *event)
{
    if (acceptsDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TForm1::dragMoveEvent(QDragMoveEvent *event)
{
    if (acceptsDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TForm1::dropEvent(QDropEvent *event)
{
    if (!acceptsDrop(event->mimeData())) {
        event->ignore();
        return;
    }
    const QStringList files = corvane::localFilesOf(event->mimeData()->urls());
    event->acceptProposedAction();
    // The list is captured by value, so the command does not depend on the event or its data.
    guarded([this, files] { dropFiles(files); });
}

void TForm1::dropFiles(const QStringList &files)
{
    if (files.isEmpty())
        return;
    // The withdrawal sits in a destructor, so the offer ends with the command even when that
    // returns early or throws.
    const auto offered = [this](const QStringList &chosen, void (TForm1::*command)()) {
        dropped_.offer(chosen);
        struct Withdraw {
            corvane::DroppedFilesDialogs &d;
            ~Withdraw() { d.withdraw(); }
        } withdraw{dropped_};
        (this->*command)();
    };
    // With three files dropped, pages 0 to 2 take the first, page 3 gets all three in one command,
    // and page 4 runs its command three times, in order.
    switch (PageControl1->currentIndex()) {
    case 0: offered({files.first()}, &TForm1::BitBtn3Click); break;
    case 1: offered({files.first()}, &TForm1::BitBtn26Click); break;
    case 2: offered({files.first()}, &TForm1::BitBtn1Click); break;
    case 3: offered(files, &TForm1::BitBtn19Click); break;
    case 4:
        for (const QString &file : files)
            offered({file}, &TForm1::BitBtn30Click);
        break;
    default: break;
    }
}
