#pragma once
// A desktop notifier for tests: records what would have been shown.
#include "platform/desktopnotifier.h"

#include <vector>

namespace corvane::test {

class RecordingNotifier : public DesktopNotifier {
public:
    struct Sent {
        QString summary;
        QString body;
    };
    std::vector<Sent> sent;

    void notify(const QString &summary, const QString &body) override { sent.push_back({summary, body}); }
};

} // namespace corvane::test
