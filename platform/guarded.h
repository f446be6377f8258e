#pragma once
// The boundary of every event handler: an error that the handler does not
// catch ends it and reaches the failure report; the program goes on running.
// No exception may cross the event loop.
#include "platform/dialogservice.h"
#include "platform/error.h"

#include <exception>
#include <new>
#include <utility>

namespace corvane {

// The text the failure report shows for an error (before its full stop).
inline QString failureMessageOf(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Error &error) {
        return error.message();
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Out of memory");
    } catch (const std::exception &error) {
        return QString::fromLocal8Bit(error.what());
    }
    return QString();
}

template <class Handler>
void runGuarded(DialogService &dialogs, Handler &&handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception &) {
        dialogs.failureReport(failureMessageOf(std::current_exception()));
    }
}

} // namespace corvane
