#pragma once
// Gives a top-level window its outer size and place, the window manager's
// frame included. The frame is often known only once the window is shown (on
// X11 the window manager reports it after it has framed the window), so the
// size is set at once for the frame known then and corrected, once, when the
// frame first shows up.
#include "app/windowsizing.h"

#include <QMargins>
#include <QObject>
#include <functional>

class QWidget;

namespace corvane {

class OuterSizeKeeper : public QObject {
public:
    // The frame the window manager draws around a window; none while unknown.
    using FrameMargins = std::function<QMargins(const QWidget &window)>;
    static QMargins platformFrameMargins(const QWidget &window);

    // Owned by the window; sizes it right away.
    OuterSizeKeeper(QWidget &window, WindowPlacement placement, FrameMargins frameMargins = platformFrameMargins);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply(QMargins frame);

    QWidget &window_;
    WindowPlacement placement_;
    FrameMargins frameMargins_;
};

} // namespace corvane
