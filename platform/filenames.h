#pragma once
// File names as the toolkit hands them over. The toolkit decodes the bytes of
// a file name as UTF-8 and turns bytes that are not valid UTF-8 into U+FFFD,
// so such a name, once text, no longer names its file: writing it back gives
// other bytes, which may name no file or a different one. Those names are
// refused wherever a path reaches the program.
#include <QString>

namespace corvane {

// True when the path, turned back into the system's bytes, names what the
// user saw: every part of it survives the round trip through text (always so
// where names are stored as text).
bool nameIsRepresentable(const QString &path);

// The message that refuses a path whose name does not survive.
QString unrepresentableNameMessage(const QString &path);

} // namespace corvane
