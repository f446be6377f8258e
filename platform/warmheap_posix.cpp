#include "platform/warmheap.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace corvane {

namespace {

// Scopes may nest; the outermost one switches the allocator.
int scopes = 0;

#if defined(__GLIBC__)
// The C library's defaults: a block past a threshold gets a mapping of its
// own, and free memory above 128 KiB at the top of the heap is given back.
constexpr int kDefaultMappedBlocks = 65536;
constexpr int kDefaultTrimThreshold = 128 * 1024;
#endif

int64_t pageSize()
{
    static const int64_t size = std::max<int64_t>(::sysconf(_SC_PAGESIZE), 4096);
    return size;
}

} // namespace

WarmHeap::WarmHeap()
{
#if defined(__GLIBC__)
    if (scopes++ == 0) {
        ::mallopt(M_MMAP_MAX, 0);
        ::mallopt(M_TRIM_THRESHOLD, INT_MAX);
    }
#endif
}

WarmHeap::~WarmHeap()
{
    letGo();
#if defined(__GLIBC__)
    if (--scopes == 0) {
        ::mallopt(M_MMAP_MAX, kDefaultMappedBlocks);
        ::mallopt(M_TRIM_THRESHOLD, kDefaultTrimThreshold);
        ::malloc_trim(0);
    }
#endif
}

void WarmHeap::hold(int64_t bytes)
{
#if defined(__GLIBC__)
    if (bytes <= size_)
        return;
    // The block before goes back first, so that the new one can start where
    // it started, on its pages.
    void *before = block_;
    std::free(block_);
    block_ = bytes > 0 ? std::malloc(size_t(bytes)) : nullptr;
    size_ = block_ ? bytes : 0;
    if (block_ != before)
        warm_ = 0;
    warm_ = std::min(warm_, size_);
#else
    (void)bytes;
#endif
}

bool WarmHeap::warmSome(int64_t slice)
{
    const int64_t end = std::min(size_, warm_ + std::max(slice, pageSize()));
    auto *bytes = static_cast<volatile char *>(block_);
    for (int64_t at = warm_; at < end; at += pageSize())
        bytes[at] = 0;
    warm_ = end;
    return warm_ >= size_;
}

void WarmHeap::letGo()
{
    std::free(block_);
    block_ = nullptr;
    size_ = 0;
    warm_ = 0;
}

} // namespace corvane
