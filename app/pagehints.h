#pragma once
#include <QString>

namespace corvane {

// The status-bar hint of each page by its index; empty for any other index.
QString pageHint(int pageIndex);

} // namespace corvane
