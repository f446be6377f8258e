// The free bytes come from GetDiskFreeSpaceExW (what this user may write,
// quotas included); the file system's name and longest name from
// GetVolumeInformationW on the root of the volume that holds the folder.
#include "platform/volume.h"

#include "platform/filestream.h"
#include "platform/windowsfiles.h"

#include <windows.h>

namespace corvane {

int64_t nameLengthOnVolume(const QString &name) { return name.size(); }

QString nameTooLongReason() { return systemReason(ERROR_FILENAME_EXCED_RANGE); }

namespace detail {

VolumeFacts systemVolumeFacts(const QString &folder)
{
    const std::wstring path = windows::systemPath(folder.isEmpty() ? QStringLiteral(".") : folder);
    VolumeFacts facts;
    ULARGE_INTEGER available{};
    if (::GetDiskFreeSpaceExW(path.c_str(), &available, nullptr, nullptr))
        facts.freeBytes = int64_t(available.QuadPart);
    wchar_t root[MAX_PATH + 1] = {};
    if (!::GetVolumePathNameW(path.c_str(), root, MAX_PATH))
        return facts;
    DWORD longestName = 0;
    DWORD flags = 0;
    wchar_t system[MAX_PATH + 1] = {};
    if (!::GetVolumeInformationW(root, nullptr, 0, nullptr, &longestName, &flags, system, MAX_PATH))
        return facts;
    facts.longestName = longestName;
    const QString name = QString::fromWCharArray(system).toUpper();
    const bool fat = name == QLatin1String("FAT") || name == QLatin1String("FAT12") || name == QLatin1String("FAT16")
        || name == QLatin1String("FAT32");
    facts.fatFamily = fat;
    if (fat)
        facts.largestFile = kFatLargestFile;
    return facts;
}

} // namespace detail

} // namespace corvane
