// The main window's first size: the rule for the primary screen, applied to
// the whole window with its frame.
#include "app/Unit1.h"

#include "app/outersizekeeper.h"
#include "app/windowsizing.h"

#include <QGuiApplication>
#include <QScreen>

void TForm1::sizeWindow()
{
    corvane::WindowPlacement placement{QSize(924, 600), std::nullopt};
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        placement = corvane::initialPlacement(screen->size(), screen->availableGeometry());
    new corvane::OuterSizeKeeper(*this, placement);
}
