#pragma once
// The main window's first size: small screens get the work area less a margin
// of 5 pixels each side; other screens a 924 x 600 window where the system
// places it.
#include <QRect>
#include <QSize>
#include <optional>

namespace corvane {

struct WindowPlacement {
    QSize outerSize;
    std::optional<QPoint> topLeft; // none: the system's default placement
};

WindowPlacement initialPlacement(QSize screen, QRect workArea);

} // namespace corvane
