#include "app/focusreturn.h"

#include <QEvent>

namespace corvane {

FocusReturn::FocusReturn(QWidget &window) : window_(&window), control_(window.focusWidget())
{
    if (control_)
        control_->installEventFilter(this);
}

bool FocusReturn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != control_ || event->type() != QEvent::EnabledChange || !window_)
        return false;
    // Qt has moved the focus on (or cleared it) before it tells of the
    // change.
    if (!control_->isEnabled()) {
        if (!waiting_ && window_->focusWidget() != control_) {
            waiting_ = true;
            movedTo_ = window_->focusWidget();
        }
    } else if (waiting_) {
        waiting_ = false;
        if (window_->focusWidget() == movedTo_)
            control_->setFocus(Qt::OtherFocusReason);
    }
    return false;
}

} // namespace corvane
