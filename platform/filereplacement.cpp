#include "platform/filereplacement.h"

#include "platform/paths.h"

namespace corvane {

FileReplacement::FileReplacement(const QString &finalPath)
    : finalPath_(finalPath), stream_(FileStream::createTemporary(path::extractFilePath(finalPath), finalPath)),
      temporaryPath_(stream_.path())
{
}

FileReplacement::~FileReplacement()
{
    if (done_)
        return;
    stream_.discard();
    deleteFile(temporaryPath_);
}

void FileReplacement::putInPlace()
{
    // The claim stays until the file has its name, so that nothing the
    // program runs meanwhile takes it.
    stream_.closeHandle();
    renameReplacing(temporaryPath_, finalPath_);
    done_ = true;
    stream_.close();
}

QString FileReplacement::keepAs(const QString &wanted)
{
    stream_.closeHandle();
    QString kept = temporaryPath_;
    for (int number = 1; number <= 100; ++number) {
        const QString name = number == 1 ? wanted : wanted + QStringLiteral("-%1").arg(number);
        try {
            if (renameIfFree(temporaryPath_, name)) {
                kept = name;
                break;
            }
        } catch (const Error &) {
            break; // a name the file system does not take: the temporary one serves
        }
    }
    done_ = true;
    stream_.close();
    return kept;
}

} // namespace corvane
