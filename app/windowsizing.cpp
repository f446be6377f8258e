/*
 * Plain size arithmetic: initialPlacement gives an outer size, and clientSizeFor takes the frame's
 * margins off such a size.
 */
#include "app/windowsizing.h"

#include <algorithm>

namespace corvane {

WindowPlacement initialPlacement(QSize screen, QRect workArea)
{
    // Both limits must hold: a 1024 x 768 screen gets the fixed size.
    if (screen.width() <= 1024 && screen.height() <= 600)
        return {QSize(workArea.width() - 10, workArea.height() - 10),
                QPoint(workArea.left() + 5, workArea.top() + 5)};
    return {QSize(924, 600), std::nullopt};
}

QSize clientSizeFor(QSize outerSize, QMargins frame)
{
    // Margins wider than the window still leave 1 pixel.
    return QSize(std::max(1, outerSize.width() - frame.left() - frame.right()),
                 std::max(1, outerSize.height() - frame.top() - frame.bottom()));
}

bool isKnownFrame(QMargins frame)
{
    const bool negative = frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0;
    return !negative && !frame.isNull();
}

} // namespace corvane
