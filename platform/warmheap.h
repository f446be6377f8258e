#pragma once
// Big buffers that grow on the window's thread without stopping it. A text
// editor takes a big text in calls that cannot be split: it grows its buffer
// to the whole size in one go, and its index of line starts again and again
// as lines come in, each time into a fresh block whose pages the system
// faults in one by one as they are first written; for a big text that is
// most of the time the editor takes, all in one stretch.
//
// While a WarmHeap lives, the big blocks of the program come from its heap
// instead of fresh mappings of their own, and freed memory stays in the heap
// for the next block, so a buffer that grows again and again reuses the
// pages it had. A block of the size the next big buffers will take can be
// held and its pages faulted in ahead, a slice at a time between the
// window's event rounds, then let go for them to take. At its end the free
// memory goes back to the system. Where the system's allocator offers no such
// control it does nothing.
#include <cstdint>

namespace corvane {

class WarmHeap {
public:
    WarmHeap();
    ~WarmHeap();
    WarmHeap(const WarmHeap &) = delete;
    WarmHeap &operator=(const WarmHeap &) = delete;

    // Holds a block of `bytes` (in place of one held before, whose pages it
    // keeps where it can). Nothing is held when the memory is not there.
    void hold(int64_t bytes);
    // Faults in about `slice` more bytes of the held block; true once all
    // are in (or nothing is held).
    bool warmSome(int64_t slice);
    // Lets the held block go: the next big blocks of this thread take its
    // pages.
    void letGo();

private:
    void *block_ = nullptr;
    int64_t size_ = 0;
    int64_t warm_ = 0;
};

} // namespace corvane
