#pragma once
// A smooth progress bar with the pixel-driven stepping the engines use.
#include "platform/progress.h"

#include <QProgressBar>

namespace corvane {

class PixelProgressBar : public QProgressBar, public PixelProgress {
    Q_OBJECT
public:
    explicit PixelProgressBar(QWidget *parent = nullptr);

    int widthInPixels() const override;
    void setStep(int step) override { step_ = step; }
    int step() const { return step_; }
    void setMaximum(int maximum) override;
    void setPosition(int position) override;
    int position() const override { return position_; }
    int maximum() const override { return maximum_; }
    void stepIt() override;
    void setShown(bool shown) override { setVisible(shown); }
    bool isShown() const override { return !isHidden(); }
    void drawWithinStep(int64_t done, int64_t total) override;
    void drawRunBytes(int64_t done, int64_t total) override;
    // The position the bar is drawn at.
    int drawnPosition() const { return drawn_; }

private:
    void sync();
    int step_ = 10;
    int maximum_ = 100;
    int position_ = 0;
    int beforeStep_ = 0; // the position before the last step
    int drawn_ = 0;
};

// A page's bar along its bottom edge: 17 pixels high, hidden until an engine
// runs, its room kept meanwhile.
PixelProgressBar *pageProgressBar(QWidget *page, const QString &objectName, const QString &accessibleName);

} // namespace corvane
