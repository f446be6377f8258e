/*
 * Builds the message that refuses a name which is not valid UTF-8, with the given path set between
 * the quotes.
 */
#include "platform/filenames.h"

namespace corvane {

QString unrepresentableNameMessage(const QString &path)
{
    return QStringLiteral("Corvane cannot use the name \"%1\": the name holds bytes that are not valid UTF-8 text, "
                          "so it cannot be read or written back exactly and might name a different file. "
                          "Please, rename the file or folder and try again.")
        .arg(path);
}

} // namespace corvane
