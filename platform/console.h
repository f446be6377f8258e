#pragma once
// The console a command runs in: its standard output and error, whether one
// of them is a terminal and how wide that is. Text is given as UTF-8; a file
// or pipe gets those bytes, a Windows console the same text in its own
// units.
#include <QByteArrayView>
#include <optional>

namespace corvane {

enum class ConsoleStream { Output, Error };

// Makes the console ready for a command: a reader that goes away (a closed
// pipe) makes writes fail instead of ending the program midway through a
// file (POSIX).
void prepareConsole();

// Writes all the bytes; a failure (a closed pipe, a full disk) is ignored:
// what the command does to files does not hang on its messages.
void writeConsole(ConsoleStream stream, QByteArrayView bytes);

bool isTerminal(ConsoleStream stream);

// The width of the terminal in characters; nothing when the stream is no
// terminal or the terminal does not tell.
std::optional<int> terminalColumns(ConsoleStream stream);

} // namespace corvane
