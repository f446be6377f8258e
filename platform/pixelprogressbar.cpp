/*
 * Keeps the wanted maximum and position in fields of its own and passes a legal pair to the
 * underlying QProgressBar through sync() after each change.
 */
#include "platform/pixelprogressbar.h"

#include <algorithm>

namespace corvane {

PixelProgressBar::PixelProgressBar(QWidget *parent) : QProgressBar(parent)
{
    setTextVisible(false);
    setMinimum(0);
    sync();
}

int PixelProgressBar::widthInPixels() const { return width(); }

void PixelProgressBar::setMaximum(int maximum)
{
    maximum_ = maximum;
    sync();
}

void PixelProgressBar::setPosition(int position)
{
    position_ = position;
    sync();
}

void PixelProgressBar::stepIt()
{
    position_ = std::min(position_ + step_, maximum_);
    sync();
}

PixelProgressBar *pageProgressBar(QWidget *page, const QString &objectName, const QString &accessibleName)
{
    auto *bar = new PixelProgressBar(page);
    bar->setObjectName(objectName);
    bar->setAccessibleName(accessibleName);
    bar->setFixedHeight(17);
    bar->setVisible(false);
    return bar;
}

void PixelProgressBar::sync()
{
    // The range goes first because Qt ignores a value outside it. Qt shows a busy animation for 0
    // to 0, so a maximum_ of 0 becomes 1.
    QProgressBar::setMaximum(std::max(maximum_, 1));
    setValue(std::clamp(position_, 0, std::max(maximum_, 1)));
}

} // namespace corvane
