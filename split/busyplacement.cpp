/*
 * Works out a window's top-left corner from rectangles alone.
 */
#include "split/busyplacement.h"

#include <algorithm>

namespace corvane {

QPoint centredOver(const QRect &mainWindowFrame, const QSize &dialogSize, const QRect &desktop)
{
    // Integer halves truncated towards zero.
    const int left = mainWindowFrame.left() + (mainWindowFrame.width() - dialogSize.width()) / 2;
    // A 70 high dialog over a 41 high frame gives -29 / 2 = -14.
    const int top = mainWindowFrame.top() + (mainWindowFrame.height() - dialogSize.height()) / 2;
    return {std::max(left, desktop.left()), std::max(top, desktop.top())};
}

} // namespace corvane
