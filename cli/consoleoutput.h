#pragma once
// What a command writes to the console: messages on standard error in the
// pages' words, with names quoted (cli/consolenames.h); lines on standard
// output; and, when standard error is a terminal, one progress line that is
// rewritten in place and cleared before anything else is written.
#include "cli/consolenames.h"

#include <QByteArray>
#include <QString>

namespace corvane::cli {

class ConsoleOutput {
public:
    explicit ConsoleOutput(const ConsoleNames &names);

    const ConsoleNames &names() const { return names_; }
    // "corvane: " and the message, on standard error.
    void message(const QString &text);
    // One line on standard output.
    void printLine(const QByteArray &line);

    // Whether a progress line is shown at all.
    bool showsProgress() const { return terminal_; }
    void showProgress(const QString &line);
    void clearProgress();

private:
    const ConsoleNames &names_;
    bool terminal_;
    qsizetype shownWidth_ = 0;
};

} // namespace corvane::cli
