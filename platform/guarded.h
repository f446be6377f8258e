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

template <class Handler>
void runGuarded(DialogService &dialogs, Handler &&handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (const Error &error) {
        dialogs.failureReport(error.message());
    } catch (const std::bad_alloc &) {
        dialogs.failureReport(QStringLiteral("Out of memory"));
    } catch (const std::exception &error) {
        dialogs.failureReport(QString::fromLocal8Bit(error.what()));
    }
}

} // namespace corvane
