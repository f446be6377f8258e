#pragma once
// The size of the parts as the auto-split page takes it: a size text, read as
// a 32-bit integer, times the factor of the chosen unit. The product is kept
// in 64 bits so that a size beyond the part-size limit shows as what it is
// and can be refused, never as a wrapped 32-bit value.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace corvane {

inline constexpr int64_t kMaxPartSize = 2147483647;
inline constexpr int64_t kMaxPartCount = 2147483647;

// The unit list's items, in their order.
inline constexpr std::array<const char *, 3> kSizeUnits = {"Bytes", "KB", "MB"};

// 1 for "Bytes", 1024 for "KB", 1048576 for any other text.
int64_t unitFactor(const QString &unitText);

// The size text read as a 32-bit integer times the unit's factor. Raises the
// integer error when the text is not an integer.
int64_t partSizeInBytes(const QString &sizeText, const QString &unitText);

// Parts a split writes: the whole parts, plus the last one that holds what
// remains (empty when the size divides the source exactly).
int64_t partCount(int64_t sourceSize, int64_t partSize);

// What the auto-split page shows beside the size of the parts before a split:
// how many parts it will write, and whether the last one will be empty.
// Empty when there is no source size or the part size is outside the limit.
QString partCountText(std::optional<int64_t> sourceSize, int64_t partSize);

// What the "Parts:" box writes into the size box and unit list for N parts
// of a source: a Nth of its size, rounded up, in bytes; in KB or MB (again
// rounded up) when that many bytes would not fit the size box.
struct SizeChoice {
    QString sizeText;
    int unitIndex = 0;
};
SizeChoice equalPartSize(int64_t sourceSize, int64_t parts);

QString partSizeLimitMessage();
QString partCountLimitMessage();

// Why a split with this part size may not start, or nothing when it may. The
// count of parts is checked only when the source's size is known.
std::optional<QString> splitRefusal(int64_t partSize, std::optional<int64_t> sourceSize);

// A preset button: the unit it selects and the size text it writes.
struct SizePreset {
    const char *buttonName;
    const char *caption;
    int unitIndex;
    const char *sizeText;
};

inline constexpr std::array<SizePreset, 5> kSizePresets = {{
    {"BitBtn31", "1,44 MB", 0, "1440000"},
    {"BitBtn32", "650 MB", 1, "664576"},
    {"BitBtn33", "700 MB", 1, "716800"},
    {"BitBtn34", "800 MB", 1, "808960"},
    {"BitBtn35", "900 MB", 1, "889856"},
}};

} // namespace corvane
