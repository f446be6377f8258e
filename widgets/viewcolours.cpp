/*
 * Works out the text views' colours from a palette by measuring how far they stand apart.
 * viewColours reads the palette's roles and blends them with mix; where a blend or a highlight
 * must stay legible, withContrast pushes it on until contrastRatio is high enough. The functions
 * keep no state, so a changed palette needs a new call.
 */
#include "widgets/viewcolours.h"

#include <QPalette>

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

double linear(double channel)
{
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c)
{
    // The weights add up to 1, so black gives 0 and white 1.
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

QColor mix(const QColor &from, const QColor &to, double share)
{
    auto channel = [share](int a, int b) { return int(std::lround(a + (b - a) * share)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

// `colour`, moved step by step toward `toward` until it stands out from
// `against` by at least `ratio`.
QColor withContrast(const QColor &colour, const QColor &against, double ratio, const QColor &toward)
{
    // Step 0 tries the colour unchanged, so one that already stands out is kept; each further step
    // goes 5% of the way.
    for (int step = 0; step <= 20; ++step) {
        const QColor candidate = mix(colour, toward, step / 20.0);
        if (contrastRatio(candidate, against) >= ratio)
            return candidate;
    }
    // Reached when even `toward` misses the ratio, so callers may get less contrast than they
    // asked for.
    return toward;
}

// Black or white, whichever reads better on `background`.
QColor plainTextOn(const QColor &background)
{
    return contrastRatio(Qt::black, background) >= contrastRatio(Qt::white, background) ? QColor(Qt::black)
                                                                                           : QColor(Qt::white);
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor colourStandingOut(const QColor &window, const QColor &toward, double ratio)
{
    return withContrast(mix(window, toward, 0.5), window, ratio, toward);
}

bool isDarkPalette(const QPalette &palette)
{
    // Equal luminances count as light.
    return luminance(palette.color(QPalette::Base)) < luminance(palette.color(QPalette::Text));
}

ViewColours viewColours(const QPalette &palette, SelectionLook look)
{
    ViewColours c;
    c.background = palette.color(QPalette::Base);
    c.text = palette.color(QPalette::Text);
    const bool dark = isDarkPalette(palette);
    if (dark) {
        c.selectionBackground =
            withContrast(palette.color(QPalette::Highlight), c.background, kReadableContrast, Qt::white);
        // Chosen after the highlight has been lightened, because the palette's own highlighted
        // text may not suit the new background.
        c.selectionText = plainTextOn(c.selectionBackground);
    } else if (look == SelectionLook::Black) {
        c.selectionBackground = Qt::black;
        c.selectionText = Qt::white;
    } else {
        c.selectionBackground = palette.color(QPalette::Highlight);
        c.selectionText = palette.color(QPalette::HighlightedText);
    }
    c.gutterBackground = palette.color(QPalette::Window);
    // Black text on a white gutter blends to grey 115, about 4.7 to 1, and is kept; a fainter
    // blend moves back toward the text colour.
    c.gutterText = withContrast(mix(c.text, c.gutterBackground, 0.45), c.gutterBackground, kReadableContrast, c.text);
    c.gutterLine = mix(c.gutterBackground, c.text, 0.18);
    c.edgeLine = mix(c.background, c.text, 0.25);
    c.caret = c.text;
    return c;
}

} // namespace corvane
