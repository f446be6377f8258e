#include "manualjoin/feedslices.h"

#include "textcore/utf8.h"

#include <algorithm>

namespace corvane {

int64_t sliceEnd(const unsigned char *bytes, int64_t size, int64_t at, int64_t wanted)
{
    const int64_t end = std::min(size, at + std::max<int64_t>(wanted, 1));
    int64_t back = end;
    // Back to a character's first byte, then before a LF that follows a CR.
    while (back < size && back > at && isUtf8Continuation(bytes[back]))
        --back;
    if (back < size && back > at && bytes[back] == '\n' && bytes[back - 1] == '\r')
        --back;
    // A slice too short for one character takes the whole character.
    if (back > at)
        return back;
    int64_t forth = end;
    while (forth < size && isUtf8Continuation(bytes[forth]))
        ++forth;
    if (forth < size && bytes[forth] == '\n' && bytes[forth - 1] == '\r')
        ++forth;
    return forth;
}

int64_t nextSlice(int64_t last, std::chrono::steady_clock::duration took, std::chrono::milliseconds target)
{
    constexpr int64_t kSmallest = int64_t(64) << 10;
    constexpr int64_t kLargest = int64_t(256) << 20;
    const double seconds = std::max(std::chrono::duration<double>(took).count(), 1e-6);
    const double wanted = double(last) * std::chrono::duration<double>(target).count() / seconds;
    return std::clamp<int64_t>(int64_t(std::min(wanted, 2.0 * double(last))), kSmallest, kLargest);
}

} // namespace corvane
