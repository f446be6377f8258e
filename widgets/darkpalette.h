#pragma once
// A dark palette as a dark desktop theme gives one (grey windows, near-black
// text boxes, light text): what the demo shows with --dark and what the tests
// check the pages in, so that they read as well on a dark desktop as on a
// light one.
#include <QPalette>

namespace corvane::ui {

QPalette darkPalette();

} // namespace corvane::ui
