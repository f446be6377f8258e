#pragma once
// The checks a split makes of its output folder's volume before it starts
// (split/targetroom.h): parts larger than its file system takes, a name
// longer than it takes, too little free space.
#include "platform/paths.h"
#include "split/partnaming.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace corvane {

class SplitHost;

// The part size to split with, the parts named by `naming`: the one asked for, or, when the parts are
// larger than the file system takes and the user takes the offer, the
// largest that fits (the host is told). Nothing when the split is not to
// start (the offer or the free-space warning answered No). Raises the error
// of a name too long. A source whose size is unknown is left to the split,
// which fails to open it.
std::optional<int64_t> checkSplitRoom(const QString &sourcePath, int64_t partSize, const PartNaming &naming,
                                      SplitHost &host, const path::Rules &rules = path::nativeRules());

} // namespace corvane
