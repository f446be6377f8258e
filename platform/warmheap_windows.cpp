#include "platform/warmheap.h"

namespace corvane {

// The system's heap gives each big block pages of its own and takes them back
// when it is freed: there is nothing to keep warm.
WarmHeap::WarmHeap() = default;
WarmHeap::~WarmHeap() = default;
void WarmHeap::hold(int64_t) {}
bool WarmHeap::warmSome(int64_t) { return true; }
void WarmHeap::letGo() {}

} // namespace corvane
