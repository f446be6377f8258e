#pragma once
// Events as the desktop sends them: queued by the platform layer and handed
// to the application the next time it processes window-system events, as the
// window manager's close request and the user's keys reach the program.
// (QTest's events on a window go through the same layer, handed on at once.)
//
// These are Qt's platform-plugin entry points (its QPA interface). Qt does
// not install their header with its public ones, so the two used here are
// declared as Qt defines them.
#include <QEvent>
#include <QString>
#include <QWindow>
#include <QtGui/qtguiglobal.h>

class Q_GUI_EXPORT QWindowSystemInterface {
public:
    struct SynchronousDelivery {};
    struct AsynchronousDelivery {};
    struct DefaultDelivery {};
    template <typename Delivery>
    static bool handleCloseEvent(QWindow *window);
    template <typename Delivery>
    static bool handleKeyEvent(QWindow *window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                               const QString &text, bool autorepeat, ushort count);
};

namespace corvane::test {

// The window manager asks the window to close (its close button, Alt+F4, a
// taskbar menu).
inline void queueCloseRequest(QWindow *window)
{
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(window);
}

// The user presses and releases a key in the window.
inline void queueKeyClick(QWindow *window, Qt::Key key)
{
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, type, key, Qt::NoModifier, QString(), false, 1);
}

} // namespace corvane::test
