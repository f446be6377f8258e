#pragma once
// Which system the program is built for, for the few places outside this
// folder that must know it: tests skip what only one kind of system has
// (named pipes, symbolic links and /dev on POSIX; drive letters and sharing
// modes on Windows).
namespace corvane {

#ifdef _WIN32
inline constexpr bool kWindowsBuild = true;
#else
inline constexpr bool kWindowsBuild = false;
#endif

} // namespace corvane
