#pragma once
// Reading a large file in two halves at once, each scanned on a thread of its
// own, when the machine has a second core free for it. The second half begins
// at a character that no line break or UTF-8 sequence reaches over (inside a
// line, too), so each half is scanned as text of its own and the two are
// joined without copying the line index.
//
// Both halves start together; after a short while the CPU time each thread
// has had tells whether they really ran side by side. When they did not (no
// core is free), the second half stops after its current window and the
// first thread goes on with it from there, alone, as one reading would: no
// byte is read twice and nothing found is lost.
#include "textcore/linebreakscanner.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace corvane {

// Reads the bytes at a file offset into the buffer, at most the count asked
// for; 0 at the end. May be called from two threads at once.
using ReadAtFunction = std::function<int64_t(char *buffer, int64_t count, int64_t offset)>;

// What the two threads have had since both began: the wall-clock time and
// the CPU time of each, as far as the system tells (`known`).
struct HalvesShare {
    std::chrono::nanoseconds wall{0};
    std::chrono::nanoseconds first{0};
    std::chrono::nanoseconds second{0};
    bool known = true;
};

// Whether the second half keeps its thread: asked by the first half's thread
// between its windows until the answer is no longer Undecided.
enum class SecondThread { Undecided, Keep, HandOver };

// Undecided for the first 64 ms (long enough for a clock that moves in steps
// of 16 ms); then Keep when the two threads together had at least one and a
// half cores' worth of that time, else HandOver. Keep when the system does
// not tell.
SecondThread judgeSecondThread(const HalvesShare &share);

struct HalvesOptions {
    // Files below this size are read on one thread.
    int64_t from = int64_t(32) << 20;
    std::function<SecondThread(const HalvesShare &)> judge = judgeSecondThread;
};

// The same as indexText for a file of `size` bytes read at offsets: a file
// without a mark or after a UTF-8 mark is read in two halves at once, as
// described above; UTF-16 and small files on the calling thread alone.
IndexedText indexTextInHalves(const ReadAtFunction &readAt, int64_t size, const HalvesOptions &options = {});

} // namespace corvane
