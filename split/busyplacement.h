#pragma once
// Where the busy dialog first appears: centred over the main window, but not
// left of or above the desktop.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace corvane {

QPoint centredOver(const QRect &mainWindowFrame, const QSize &dialogSize, const QRect &desktop);

} // namespace corvane
