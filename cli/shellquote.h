#pragma once
// File names as the console shows them: quoted the way coreutils' tools
// quote names for a terminal, so that the text can be pasted into a shell
// and no name can drive the terminal. A plain name stays bare; any other
// goes into single quotes (double quotes when a single quote is its only
// special character); control characters and bytes that are not UTF-8 are
// written outside the quotes as $'\n', $'\033', $'\377'. On Windows the
// backslash that separates folders counts as plain.
#include <QByteArray>
#include <QByteArrayView>

namespace corvane::cli {

// The quoted form of a name given as its bytes, for a UTF-8 console.
QByteArray shellQuoted(QByteArrayView name);

} // namespace corvane::cli
