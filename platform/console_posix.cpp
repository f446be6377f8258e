/*
 * Writes straight to the standard descriptors, without a buffer of its own, and asks the terminal
 * for its width.
 */
#include "platform/console.h"

#include <cerrno>
#include <csignal>
#include <sys/ioctl.h>
#include <unistd.h>

namespace corvane {

namespace {

int descriptorOf(ConsoleStream stream) { return stream == ConsoleStream::Output ? STDOUT_FILENO : STDERR_FILENO; }

} // namespace

void prepareConsole() { std::signal(SIGPIPE, SIG_IGN); }

void writeConsole(ConsoleStream stream, QByteArrayView bytes)
{
    const int fd = descriptorOf(stream);
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        // A signal came before any byte was written: the same bytes are tried again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        // A write may take only part: 60 of 100 bytes leave 40 for the next round.
        data += written;
        left -= written;
    }
}

bool isTerminal(ConsoleStream stream) { return ::isatty(descriptorOf(stream)) == 1; }

std::optional<int> terminalColumns(ConsoleStream stream)
{
    winsize size{};
    // A width of 0 means the terminal does not know its size.
    if (!isTerminal(stream) || ::ioctl(descriptorOf(stream), TIOCGWINSZ, &size) != 0 || size.ws_col == 0)
        return std::nullopt;
    return size.ws_col;
}

} // namespace corvane
