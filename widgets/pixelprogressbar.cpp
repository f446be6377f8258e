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
    position_ = std::min(position_ + step_, maximum_);
    // A bar of step 0 stays where the run's bytes drew it.
    drawn_ = step_ == 0 ? std::max(drawn_, position_) : position_;
    sync();
}

void PixelProgressBar::drawWithinStep(int64_t done, int64_t total)
{
    if (step_ == 0)
        return;
    drawn_ = done >= total ? position_
                           : beforeStep_ + static_cast<int>((int64_t(position_) - beforeStep_) * std::max<int64_t>(done, 0) / total);
    sync();
}

void PixelProgressBar::drawRunBytes(int64_t done, int64_t total)
{
    if (step_ != 0 || total <= 0)
        return;
    const int64_t along = int64_t(maximum_) * std::clamp<int64_t>(done, 0, total) / total;
    drawn_ = std::max(position_, static_cast<int>(along));
    sync();
}

PixelProgressBar *pageProgressBar(QWidget *page, const QString &objectName, const QString &accessibleName)
{
    auto *bar = new PixelProgressBar(page);
    bar->setObjectName(objectName);
    bar->setAccessibleName(accessibleName);
    bar->setFixedHeight(17);
    // Its room is kept while it is hidden, so nothing on the page moves when
    // a run shows it or hides it again.
    QSizePolicy policy = bar->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    bar->setSizePolicy(policy);
    bar->setVisible(false);
    return bar;
}

void PixelProgressBar::sync()
{
    QProgressBar::setMaximum(std::max(maximum_, 1));
    setValue(std::clamp(drawn_, 0, std::max(maximum_, 1)));
}

} // namespace corvane
