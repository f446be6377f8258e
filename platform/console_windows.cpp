/*
 * Sends text to a standard handle by one of two ways, chosen by whether the handle is a console:
 * converted and written as a whole, or as raw bytes in chunks.
 */
#include "platform/console.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace corvane {

namespace {

HANDLE handleOf(ConsoleStream stream)
{
    return ::GetStdHandle(stream == ConsoleStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

bool isConsole(HANDLE handle)
{
    DWORD mode = 0;
    // The call fails for a file or pipe, which is what tells them from a console.
    return ::GetConsoleMode(handle, &mode) != 0;
}

} // namespace

// A console is written in UTF-16 (its code page stays as the user set it);
// a file or pipe gets the UTF-8 bytes.
void prepareConsole() {}

void writeConsole(ConsoleStream stream, QByteArrayView bytes)
{
    const HANDLE handle = handleOf(stream);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || bytes.isEmpty())
        return;
    if (isConsole(handle)) {
        // Without a buffer the call only returns the units needed; as the byte count is given, no
        // terminating null is counted.
        const int units = ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
        std::wstring text(static_cast<size_t>(units), L'\0');
        ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), units);
        DWORD written = 0;
        ::WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        DWORD written = 0;
        // WriteFile takes a 32-bit count, so a longer text goes out in pieces of at most 1 MiB.
        const DWORD chunk = static_cast<DWORD>(std::min<qsizetype>(left, 1 << 20));
        if (!::WriteFile(handle, data, chunk, &written, nullptr) || written == 0)
            return;
        data += written;
        left -= written;
    }
}

bool isTerminal(ConsoleStream stream) { return isConsole(handleOf(stream)); }

std::optional<int> terminalColumns(ConsoleStream stream)
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(handleOf(stream), &info))
        return std::nullopt;
    // Both edges belong to the window: Left 0 and Right 119 make 120 columns.
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    return columns > 0 ? std::optional<int>(columns) : std::nullopt;
}

} // namespace corvane
