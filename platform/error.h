#pragma once
// The error that ends a handler and reaches the failure report. Core code
// raises it with the text the user is to read.
#include <QString>
#include <stdexcept>

namespace corvane {

class Error : public std::runtime_error {
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString &message() const noexcept { return message_; }

private:
    QString message_;
};

} // namespace corvane
