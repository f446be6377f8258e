#pragma once
// The main window's first size, frame included: small screens get the work
// area less a margin of 5 pixels each side; other screens a 924 x 600 window
// where the system places it.
#include <QMargins>
#include <QRect>
#include <QSize>
#include <optional>

namespace corvane {

struct WindowPlacement {
    QSize outerSize;               // the whole window, frame included
    std::optional<QPoint> topLeft; // of the frame; none: the system's default placement
};

WindowPlacement initialPlacement(QSize screen, QRect workArea);

// The size of the window's inside for an outer size, given the window
// manager's frame around it.
QSize clientSizeFor(QSize outerSize, QMargins frame);

// Whether the window manager's frame is known: a frame of its own on some
// side and none below zero. (While the window manager frames a window, Qt
// may report its frame from the frame's first size of 1 x 1 pixel, which
// gives sides below zero.)
bool isKnownFrame(QMargins frame);

} // namespace corvane
