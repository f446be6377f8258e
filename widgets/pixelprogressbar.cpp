#include "widgets/pixelprogressbar.h"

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
    position_ = beforeStep_ = drawn_ = position;
    sync();
}

void PixelProgressBar::stepIt()
{
    beforeStep_ = position_;
    position_ = drawn_ = std::min(position_ + step_, maximum_);
    sync();
}

void PixelProgressBar::drawWithinStep(int64_t done, int64_t total)
{
    drawn_ = done >= total ? position_
                           : beforeStep_ + static_cast<int>((int64_t(position_) - beforeStep_) * std::max<int64_t>(done, 0) / total);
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
    QProgressBar::setMaximum(std::max(maximum_, 1));
    setValue(std::clamp(drawn_, 0, std::max(maximum_, 1)));
}

} // namespace corvane
