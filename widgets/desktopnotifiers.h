#pragma once
// The desktop's own notifications: the freedesktop notification service on
// the session bus where there is one; the notification area on Windows.
#include "platform/desktopnotifier.h"

#include <memory>

namespace corvane {

std::unique_ptr<DesktopNotifier> makeDesktopNotifier();

} // namespace corvane
