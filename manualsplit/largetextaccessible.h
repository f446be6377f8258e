#pragma once
// What screen readers learn of the manual split view: a read-only text of
// several lines made of the lines in sight (a file may be far too large to
// hand over whole, and a reader reads what the window shows), the caret and
// the selection within them, and an event whenever one of them changes.
class QAccessibleEvent;

namespace corvane {

class LargeTextView;

// Registers the view's accessible interface with Qt; done once.
void installLargeTextAccessibility();

// Tells assistive tools what has changed in the view since the last call:
// the text in sight, the caret, the selection. Costs nothing while no tool
// listens.
void announceAccessibleChanges(LargeTextView &view);

// Where the announcements go: by default to Qt, which hands them on to the
// assistive tools while one listens. Tests listen here themselves (Qt only
// passes events on while its platform reports a listening tool).
using AccessibleAnnouncer = void (*)(QAccessibleEvent *event);
void setAccessibleAnnouncer(AccessibleAnnouncer announcer); // nullptr: Qt's own

} // namespace corvane
