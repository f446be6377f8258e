#pragma once
// An open file as the system names it: a descriptor on POSIX systems, a
// HANDLE on Windows. A plain value that owns nothing. "No file" is a value
// of its own (the default), told apart by valid(): a HANDLE is an address,
// not a number whose sign means anything.
#include <utility>

namespace corvane {

class FileHandle {
public:
#ifdef _WIN32
    using Native = void *; // HANDLE
#else
    using Native = int;
#endif

    // No file.
    FileHandle() = default;
    explicit FileHandle(Native native) : native_(native) {}

    Native native() const { return native_; }
    bool valid() const
    {
#ifdef _WIN32
        // The system's two "no handle" values: null and INVALID_HANDLE_VALUE.
        return native_ != nullptr && native_ != reinterpret_cast<Native>(-1);
#else
        return native_ >= 0;
#endif
    }
    // The value, leaving "no file" behind.
    Native release() { return std::exchange(native_, FileHandle().native_); }

private:
#ifdef _WIN32
    Native native_ = nullptr;
#else
    Native native_ = -1;
#endif
};

} // namespace corvane
