#pragma once
// The benchmarks' slowed target: with "--slow-after SIZE" the writes of the
// streams go at full speed for SIZE bytes and then at 2 MiB/s, each write
// blocking as on a USB stick whose cache has filled. It uses the fault-hook
// build of the streams (tests/faults), which the benchmarks link where the
// tests are built (BENCH_SLOWED_TARGET); with nothing planned its calls are
// the system's own.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#if defined(BENCH_SLOWED_TARGET)
#include "stream_faults.h"
#endif

inline constexpr int64_t kSlowBytesPerSecond = int64_t(2) << 20;

// A size in bytes, or with K, M or G (1024-based).
inline std::optional<int64_t> parseByteSize(QString text)
{
    int64_t factor = 1;
    const QChar last = text.isEmpty() ? QChar() : text.back().toUpper();
    if (last == 'K' || last == 'M' || last == 'G') {
        factor = last == 'K' ? 1024 : last == 'M' ? 1 << 20 : 1 << 30;
        text.chop(1);
    }
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value < 0)
        return std::nullopt;
    return value * factor;
}

// Takes "--NAME SIZE" out of the arguments; nothing when absent, -1 when
// its size is not one.
inline std::optional<int64_t> takeSizeOption(QStringList &args, const QString &name)
{
    const qsizetype at = args.indexOf(name);
    if (at < 0)
        return std::nullopt;
    const std::optional<int64_t> size = at + 1 < args.size() ? parseByteSize(args[at + 1]) : std::nullopt;
    args.remove(at, std::min<qsizetype>(2, args.size() - at));
    return size.value_or(-1);
}

// Takes "--NAME VALUE" out of the arguments; nothing when absent, an empty
// text when the value is missing.
inline std::optional<QString> takeTextOption(QStringList &args, const QString &name)
{
    const qsizetype at = args.indexOf(name);
    if (at < 0)
        return std::nullopt;
    const QString value = at + 1 < args.size() ? args[at + 1] : QString();
    args.remove(at, std::min<qsizetype>(2, args.size() - at));
    return value;
}

inline bool slowTargetAvailable()
{
#if defined(BENCH_SLOWED_TARGET)
    return true;
#else
    return false;
#endif
}

// From now on writes slow down after `fastBytes`; a negative count: full
// speed throughout.
inline void planTarget(int64_t fastBytes)
{
#if defined(BENCH_SLOWED_TARGET)
    corvane::faults::clearFaults();
    if (fastBytes >= 0)
        corvane::faults::slowWritesAfter(fastBytes, kSlowBytesPerSecond);
#else
    (void)fastBytes;
#endif
}
