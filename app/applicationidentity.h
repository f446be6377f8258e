#pragma once
// How the program presents itself to the desktop: its name, the desktop entry
// that launches it and the icon of its windows. No display name is set: the
// window system would append it to every window title ("Confirm — Corvane"),
// and each window's title is exactly the caption the program gives it.
namespace corvane {

void setUpApplicationIdentity();

} // namespace corvane
