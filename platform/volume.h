#pragma once
// What the volume that holds a folder says of itself, asked before a run
// writes anything: the bytes this user may still write there, whether its
// file system is of the FAT family (which takes no file of 4 GiB or more),
// and the longest name one folder entry may have. Each fact is nothing where
// the system does not tell.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace corvane {

struct VolumeFacts {
    std::optional<int64_t> freeBytes;
    // FAT12, FAT16 or FAT32 (exFAT is not of the family).
    std::optional<bool> fatFamily;
    // The largest file the file system takes, where it has a limit below
    // what 64-bit sizes reach: 4,294,967,295 bytes on FAT.
    std::optional<int64_t> largestFile;
    // The longest name of one entry, in the units the system counts: bytes
    // of the name's encoding on POSIX systems, UTF-16 units on Windows.
    std::optional<int64_t> longestName;
};

// The largest file of the FAT family: 4 GiB less one byte.
inline constexpr int64_t kFatLargestFile = (int64_t(1) << 32) - 1;

// The facts of the volume that holds the existing folder `folder`; a folder
// that cannot be asked gives no facts.
VolumeFacts volumeFacts(const QString &folder);

// The length of one entry's name in the units of VolumeFacts::longestName.
int64_t nameLengthOnVolume(const QString &name);
// The system's reason for refusing a name longer than a folder takes (as
// the streams give reasons), without a final full stop.
QString nameTooLongReason();

// While it lives, every question is answered by `facts` instead of the
// system (tests: a FAT stick, a full disk). One at a time.
class VolumeFactsOverride {
public:
    explicit VolumeFactsOverride(std::function<VolumeFacts(const QString &folder)> facts);
    ~VolumeFactsOverride();
    VolumeFactsOverride(const VolumeFactsOverride &) = delete;
    VolumeFactsOverride &operator=(const VolumeFactsOverride &) = delete;
};

namespace detail {
// The system's own answers (volume_posix.cpp, volume_windows.cpp).
VolumeFacts systemVolumeFacts(const QString &folder);
} // namespace detail

} // namespace corvane
