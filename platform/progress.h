#pragma once
// A progress bar driven in pixels: its maximum is its own width, its step the
// width divided by the units of work, and its position starts at 1. Engines
// use this interface; the page's bar implements it.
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
};

} // namespace corvane
