#include "app/heldinput.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QShortcut>
#include <QWidget>
#include <QWindow>

namespace corvane {

namespace {

// The desktop's input as Qt hands it to a window.
bool isWindowInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::NativeGesture:
        return true;
    default:
        return false;
    }
}

bool isDragAndDrop(QEvent::Type type)
{
    return type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop;
}

bool isKey(QEvent::Type type) { return type == QEvent::KeyPress || type == QEvent::KeyRelease; }

// Whether what the input was aimed at can still take it.
bool stillTakesInput(QObject *receiver)
{
    if (auto *window = qobject_cast<QWindow *>(receiver))
        return window->isVisible();
    if (auto *widget = qobject_cast<QWidget *>(receiver))
        return widget->isVisible() && widget->isEnabled();
    if (auto *action = qobject_cast<QAction *>(receiver))
        return action->isEnabled();
    if (auto *shortcut = qobject_cast<QShortcut *>(receiver))
        return shortcut->isEnabled();
    return true;
}

// A move that only brings the last held move up to date.
bool replacesLastMove(const QEvent *last, const QObject *lastReceiver, const QObject *receiver, const QEvent *event)
{
    if (event->type() != QEvent::MouseMove || last->type() != QEvent::MouseMove || lastReceiver != receiver)
        return false;
    const auto *a = static_cast<const QMouseEvent *>(last);
    const auto *b = static_cast<const QMouseEvent *>(event);
    return a->buttons() == b->buttons() && a->modifiers() == b->modifiers();
}

} // namespace

HeldInput::Holding::Holding(HeldInput &input) : input_(input)
{
    // Installed anew each time, so that it sees input before any other filter.
    if (input_.holding_++ == 0 && QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(&input_);
}

HeldInput::Holding::~Holding()
{
    if (--input_.holding_ == 0 && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(&input_);
}

HeldInput::~HeldInput()
{
    if (holding_ > 0 && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool HeldInput::eventFilter(QObject *receiver, QEvent *event)
{
    if (holding_ == 0)
        return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::ShortcutOverride) {
        // "The focus wants this key": no shortcut is matched now, and the
        // key reaches the window, where it is held.
        event->accept();
        return true;
    }
    if (isDragAndDrop(type)) {
        event->ignore();
        return true;
    }
    const bool held = (receiver->isWindowType() && isWindowInput(type)) || type == QEvent::Shortcut
                      || type == QEvent::InputMethod;
    if (!held)
        return false;
    hold(receiver, event);
    // A key left untaken lets the system do what it does with keys no
    // window takes (on some systems Alt+F4 closes the window that way).
    event->setAccepted(!isKey(type));
    return true;
}

void HeldInput::hold(QObject *receiver, QEvent *event)
{
    std::unique_ptr<QEvent> copy(event->clone());
    if (!held_.empty() && replacesLastMove(held_.back().event.get(), held_.back().receiver.data(), receiver, event)) {
        held_.back().event = std::move(copy);
        return;
    }
    held_.push_back({QPointer<QObject>(receiver), std::move(copy)});
}

void HeldInput::handOn()
{
    // What is handed on may start a run of its own, which holds and hands
    // on its own input.
    std::vector<Held> held;
    held.swap(held_);
    for (Held &input : held) {
        QObject *receiver = input.receiver.data();
        if (receiver && stillTakesInput(receiver))
            QCoreApplication::sendEvent(receiver, input.event.get());
    }
}

} // namespace corvane
