// File names on Windows are UTF-16 text: every name the system hands over
// is text already and goes back to the system as the same name.
#include "platform/filenames.h"

namespace corvane {

bool nameIsRepresentable(const QString &) { return true; }

} // namespace corvane
