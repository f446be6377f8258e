#pragma once
// The page checks with the stream faults cleared before and after, for the
// tests that plan failing file operations.
#include "page_check_fixture.h"
#include "stream_faults.h"

namespace corvane::test {

struct PageFaultTest : PageCheckTest {
    faults::ScopedFaults plannedFaults;
};

} // namespace corvane::test
