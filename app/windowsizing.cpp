#include "app/windowsizing.h"

namespace corvane {

WindowPlacement initialPlacement(QSize screen, QRect workArea)
{
    if (screen.width() <= 1024 && screen.height() <= 600)
        return {QSize(workArea.width() - 10, workArea.height() - 10),
                QPoint(workArea.left() + 5, workArea.top() + 5)};
    return {QSize(924, 600), std::nullopt};
}

} // namespace corvane
