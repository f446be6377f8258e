#include "platform/threadpriority.h"

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace corvane {

void lowerThisThreadsPriority()
{
#ifdef __linux__
    // On Linux a thread has a nice value of its own, named by its thread id.
    const auto thread = id_t(::syscall(SYS_gettid));
    ::setpriority(PRIO_PROCESS, thread, ::getpriority(PRIO_PROCESS, thread) + 10);
#endif
}

} // namespace corvane
