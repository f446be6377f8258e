// statvfs gives the free blocks, pathconf the longest name and the bits a
// file's size may take; on Linux statfs names the file system by its magic
// number (vfat and msdos share one).
#include "platform/volume.h"

#include "platform/filestream.h"

#include <QFile>
#include <cerrno>
#include <sys/statvfs.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/vfs.h>
#endif

namespace corvane {

namespace {

#ifdef __linux__
constexpr long kMsdosMagic = 0x4d44;
#endif

} // namespace

int64_t nameLengthOnVolume(const QString &name) { return QFile::encodeName(name).size(); }

QString nameTooLongReason() { return systemReason(ENAMETOOLONG); }

namespace detail {

VolumeFacts systemVolumeFacts(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
    VolumeFacts facts;
    struct statvfs space {};
    if (::statvfs(path.constData(), &space) == 0)
        facts.freeBytes = int64_t(space.f_bavail) * int64_t(space.f_frsize);
    if (const long longest = ::pathconf(path.constData(), _PC_NAME_MAX); longest > 0)
        facts.longestName = longest;
    // A size of 32 bits or less (as a signed count) is the FAT family's
    // limit, whatever the driver's name.
    const long sizeBits = ::pathconf(path.constData(), _PC_FILESIZEBITS);
    bool fat = sizeBits > 0 && sizeBits <= 32;
#ifdef __linux__
    struct statfs system {};
    if (::statfs(path.constData(), &system) == 0) {
        fat = fat || long(system.f_type) == kMsdosMagic;
        facts.fatFamily = fat;
    }
#else
    if (sizeBits > 0)
        facts.fatFamily = fat;
#endif
    if (fat)
        facts.largestFile = kFatLargestFile;
    return facts;
}

} // namespace detail

} // namespace corvane
