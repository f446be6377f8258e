#pragma once
// A progress bar driven in pixels: its maximum is its own width, its step the
// width divided by the units of work, and its position starts at 1. Engines
// use this interface; the page's bar implements it.
#include <cstdint>

namespace corvane {

class PixelProgress {
public:
    virtual ~PixelProgress() = default;
    virtual int widthInPixels() const = 0;
    virtual void setStep(int step) = 0;
    virtual void setMaximum(int maximum) = 0;
    virtual void setPosition(int position) = 0;
    virtual int position() const = 0;
    virtual int maximum() const = 0;
    // position += step, held at the maximum.
    virtual void stepIt() = 0;
    virtual void setShown(bool shown) = 0;
    virtual bool isShown() const = 0;
    // Draws the bar `done` of `total` of the way from where it stood before
    // the last step to its position now (all the way when done >= total); the
    // position itself stays. A bar that is not drawn has nothing to do.
    virtual void drawWithinStep(int64_t done, int64_t total) { (void)done, (void)total; }
    // Draws the bar `done` of `total` of the way along, for the bytes of the
    // whole run, when its step is 0 (more units than pixels): stepping alone
    // would leave it empty while work is done. A bar that steps, or is not
    // drawn, has nothing to do.
    virtual void drawRunBytes(int64_t done, int64_t total) { (void)done, (void)total; }
};

// A bar that only keeps its numbers, for an engine run without a window.
class DetachedProgress : public PixelProgress {
public:
    explicit DetachedProgress(int width) : width_(width) {}
    int widthInPixels() const override { return width_; }
    void setStep(int step) override { step_ = step; }
    void setMaximum(int maximum) override { maximum_ = maximum; }
    void setPosition(int position) override { position_ = position; }
    int position() const override { return position_; }
    int maximum() const override { return maximum_; }
    void stepIt() override { position_ = position_ + step_ < maximum_ ? position_ + step_ : maximum_; }
    void setShown(bool shown) override { shown_ = shown; }
    bool isShown() const override { return shown_; }

private:
    int width_;
    int step_ = 0, maximum_ = 0, position_ = 0;
    bool shown_ = false;
};

} // namespace corvane
