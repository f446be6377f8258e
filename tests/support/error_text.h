#pragma once
// The text of the error that an action raises, for tests that check it.
#include "platform/error.h"

#include <QString>
#include <functional>

namespace corvane::test {

// The message of the corvane::Error that ends the action; empty when it
// ends normally.
inline QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Error &e) {
        return e.message();
    }
    return QString();
}

} // namespace corvane::test
