/*
 * Writes messages and result lines around a progress line that is redrawn in place. Both clear
 * that line first, and shownWidth_ holds its length, 0 when none is on the screen.
 */
#include "cli/consoleoutput.h"

#include "platform/console.h"

namespace corvane::cli {

// Only a reference is kept: names added later are quoted too, and the ConsoleNames must outlive
// this object.
ConsoleOutput::ConsoleOutput(const ConsoleNames &names)
    : names_(names), terminal_(isTerminal(ConsoleStream::Error))
{
}

void ConsoleOutput::message(const QString &text)
{
    clearProgress();
    writeConsole(ConsoleStream::Error, "corvane: " + names_.consoleText(text) + '\n');
}

void ConsoleOutput::printLine(const QByteArray &line)
{
    clearProgress();
    writeConsole(ConsoleStream::Output, line + '\n');
}

void ConsoleOutput::showProgress(const QString &line)
{
    if (!terminal_ || line.isEmpty())
        return;
    // A line longer than the terminal would wrap, and the next one could not
    // be written over it.
    QString shown = line;
    const int columns = terminalColumns(ConsoleStream::Error).value_or(80);
    if (shown.size() >= columns)
        shown.truncate(std::max(columns - 1, 0));
    QByteArray bytes = '\r' + shown.toUtf8();
    // Spaces cover the rest of a longer earlier line: 42 characters after 50 get 8 spaces.
    if (shownWidth_ > shown.size())
        bytes += QByteArray(shownWidth_ - shown.size(), ' ');
    shownWidth_ = shown.size();
    writeConsole(ConsoleStream::Error, bytes);
}

void ConsoleOutput::clearProgress()
{
    if (shownWidth_ == 0)
        return;
    writeConsole(ConsoleStream::Error, '\r' + QByteArray(shownWidth_, ' ') + '\r');
    shownWidth_ = 0;
}

} // namespace corvane::cli
