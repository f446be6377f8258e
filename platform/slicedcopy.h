#pragma once
// Long copies in slices: the engines copy a part or a source a slice at a
// time, so that the window around them can repaint and answer the desktop
// while the bytes go. Slices adapt to the speed of the copy, so that each
// takes about the same short time whatever the disk and the file cache do.
#include "platform/progress.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace corvane {

class FileStream;

struct CopyPacing {
    // The longest stretch of copying before the keep-alive runs again.
    std::chrono::milliseconds keepAliveInterval{50};
    // The time one slice should take; the next slice is sized from the last one's speed.
    std::chrono::milliseconds sliceTime{20};
    // Small enough for a disk read cold at a hundred MB/s.
    int64_t firstSlice = int64_t(1) << 20;
    int64_t smallestSlice = int64_t(256) << 10;
    // Large enough that the system calls cost nothing next to the copy, small
    // enough that a slice meeting a slow disk after a fast cache stays short.
    int64_t largestSlice = int64_t(16) << 20;
};

// Copies `count` bytes from the source's position to the target's, slice by
// slice. After a slice, when at least the pacing's interval has passed since
// the last keep-alive (or since the start), `keepAlive` runs with the bytes
// copied so far; never after the last slice. Stream errors go on as the
// single copy raises them.
void copyInSlices(FileStream &target, FileStream &source, int64_t count, const CopyPacing &pacing,
                  const std::function<void(int64_t copied)> &keepAlive);

// One unit of work of an engine (a part, a source): the bar has been stepped
// for it and is drawn at the unit's start; the copy draws the bar along its
// step with the bytes copied, calls `keepAlive` as the pacing says, and ends
// with the bar drawn at the step's position.
void copyUnitOfWork(FileStream &target, FileStream &source, int64_t count, PixelProgress &bar,
                    const CopyPacing &pacing, const std::function<void()> &keepAlive);

// Steps the bar for the next unit of work; it is drawn at the unit's start
// until the copy moves it.
void stepForUnitOfWork(PixelProgress &bar);

} // namespace corvane
