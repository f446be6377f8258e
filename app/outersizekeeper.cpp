#include "app/outersizekeeper.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace corvane {

QMargins OuterSizeKeeper::platformFrameMargins(const QWidget &window)
{
    const QWindow *handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

OuterSizeKeeper::OuterSizeKeeper(QWidget &window, WindowPlacement placement, FrameMargins frameMargins)
    : QObject(&window), window_(window), placement_(placement), frameMargins_(std::move(frameMargins))
{
    const QMargins frame = frameMargins_(window_);
    const bool known = isKnownFrame(frame);
    apply(known ? frame : QMargins());
    if (!known)
        window_.installEventFilter(this);
}

void OuterSizeKeeper::apply(QMargins frame)
{
    window_.resize(clientSizeFor(placement_.outerSize, frame));
    if (!placement_.topLeft)
        return;
    // The place is that of the frame. The window's own idea of its frame
    // may lag behind the platform's, so a framed window is placed by the
    // platform's.
    QWindow *handle = window_.windowHandle();
    if (handle && !frame.isNull())
        handle->setFramePosition(*placement_.topLeft);
    else
        window_.move(*placement_.topLeft);
}

bool OuterSizeKeeper::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched != &window_ || (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize))
        return false;
    const QMargins frame = frameMargins_(window_);
    if (!isKnownFrame(frame))
        return false;
    window_.removeEventFilter(this);
    // A window the user or the system has already maximised keeps that state.
    if (!(window_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        apply(frame);
    return false;
}

} // namespace corvane
