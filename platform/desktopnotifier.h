#pragma once
// Desktop notifications: a short summary and a body that the desktop shows
// outside the program's windows, for a user who is working elsewhere. Where
// the desktop has no notification service nothing is shown, silently.
#include <QString>

namespace corvane {

class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    // Returns at once; never waits for the desktop to answer.
    virtual void notify(const QString &summary, const QString &body) = 0;
};

} // namespace corvane
