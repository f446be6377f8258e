#pragma once
// The colours of the text views, taken from the palette so that the views
// read well on light and dark desktops alike: the selection, the gutter with
// the line numbers, the thin line at column 80 and the caret.
#include <QColor>

class QPalette;

namespace corvane {

// Text against its background needs at least this contrast to be read
// comfortably (the usual accessibility guideline for normal text).
inline constexpr double kReadableContrast = 4.5;

// How a view draws its selection on a light palette: on black (the manual
// split view) or in the system's highlight colours (the manual join editor).
// On a dark palette both take a light selection that stands out from the
// dark text background.
enum class SelectionLook { Black, System };

struct ViewColours {
    QColor background;
    QColor text;
    QColor selectionBackground;
    QColor selectionText;
    QColor gutterBackground;
    QColor gutterText;
    QColor gutterLine;
    QColor edgeLine;
    QColor caret;
};

ViewColours viewColours(const QPalette &palette, SelectionLook look);

// Light text on a dark text background.
bool isDarkPalette(const QPalette &palette);

// The contrast ratio of two colours, from 1 (the same lightness) to 21
// (black and white), by their relative luminance.
double contrastRatio(const QColor &a, const QColor &b);

// The outline of a control against the window needs at least this contrast
// to be seen (the usual accessibility guideline for parts of controls).
inline constexpr double kControlContrast = 3.0;

// The colour halfway from `window` to `toward`, moved on toward it until it
// stands out from `window` by at least `ratio`.
QColor colourStandingOut(const QColor &window, const QColor &toward, double ratio);

} // namespace corvane
