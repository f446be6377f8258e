/*
 * Lowers the calling thread one level; a refusal is ignored.
 */
#include "platform/threadpriority.h"

#include <windows.h>

namespace corvane {

void lowerThisThreadsPriority() { ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL); }

} // namespace corvane
