// Loading a large text file into the manual split view's model, against
// `wc -l` on the same file as the floor.
//
//   bench_textload [size in bytes, default 1 GiB] [folder, default the temp folder]
//
// Writes a file of lines of varied length with CR LF breaks, then times
// `wc -l` (best of three, file in the page cache), one load (read, line index,
// decoding of the first and last lines), one selection update on the last
// line and at many random lines, and one cut at the middle; prints the peak
// memory and, last, the ratio load / wc -l in wall-clock and in CPU time (the
// second is steadier on a busy machine). Goals: ratio <= 3, peak memory
// <= 1.2 x the file size, a selection update and a cut under 1 ms.
#include "text/largetext.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>
#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// CPU seconds (user + system) used by this process, or by its finished children.
double cpuSeconds(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Peak resident memory of this process in bytes.
int64_t peakResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// Lines of 0 to 160 characters of words and blanks, CR LF after each.
QByteArray writeTestFile(const QString &path, int64_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot create %s", qPrintable(path));
    std::mt19937_64 random(42);
    QByteArray buffer;
    QByteArray firstLine;
    int64_t written = 0;
    while (written < size) {
        buffer.clear();
        while (buffer.size() < (1 << 20)) {
            const int length = int(random() % 161);
            const qsizetype lineStart = buffer.size();
            for (int i = 0; i < length; ++i)
                buffer.append(random() % 7 == 0 ? ' ' : char('a' + random() % 26));
            if (firstLine.isNull())
                firstLine = buffer.mid(lineStart);
            buffer.append("\r\n");
        }
        const int64_t take = std::min<int64_t>(buffer.size(), size - written);
        file.write(buffer.constData(), take);
        written += take;
    }
    return firstLine;
}

struct Timing {
    double wall = 1e9;
    double cpu = 1e9;
};

Timing timeWcL(const QString &path)
{
    Timing best;
    for (int run = 0; run < 3; ++run) {
        QProcess wc;
        const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
        const auto start = Clock::now();
        wc.start(QStringLiteral("wc"), {QStringLiteral("-l"), path});
        wc.waitForFinished(-1);
        best.wall = std::min(best.wall, secondsSince(start));
        best.cpu = std::min(best.cpu, cpuSeconds(RUSAGE_CHILDREN) - cpuBefore);
        if (run == 0)
            std::printf("wc -l says:               %s", wc.readAllStandardOutput().constData());
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int64_t size = argc > 1 ? QByteArray(argv[1]).toLongLong() : (int64_t(1) << 30);
    const QString base = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath();
    if (QStorageInfo(base).bytesAvailable() < size + (int64_t(1) << 30)) {
        std::fprintf(stderr, "not enough room in %s for %lld bytes\n", qPrintable(base), (long long)size);
        return 1;
    }
    QTemporaryDir dir(base + QStringLiteral("/bench_textload-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("big.txt"));

    auto start = Clock::now();
    const QByteArray firstLine = writeTestFile(path, size);
    std::printf("file:                     %s, %lld bytes, written in %.2f s\n", qPrintable(path), (long long)size,
                secondsSince(start));

    const Timing wc = timeWcL(path);
    std::printf("wc -l (best of 3):        %.3f s wall, %.3f s CPU\n", wc.wall, wc.cpu);

    corvane::LargeText text;
    const double cpuBefore = cpuSeconds(RUSAGE_SELF);
    start = Clock::now();
    text.loadFromFile(path);
    const int64_t lines = text.lineCount();
    const QString first = text.lineText(1);
    const QString last = text.lineText(lines);
    const double loadSeconds = secondsSince(start);
    const double loadCpu = cpuSeconds(RUSAGE_SELF) - cpuBefore;
    if (first != QString::fromLatin1(firstLine))
        std::printf("DECODING CHECK FAILED: first line differs\n");
    std::printf("load (read, index, decode first/last line): %.3f s wall, %.3f s CPU, %lld lines\n", loadSeconds,
                loadCpu, (long long)lines);
    std::printf("model:                    %.1f MiB line index; the file's bytes mapped from the file cache\n",
                (text.memoryUsed() - text.fileSize()) / 1048576.0);

    std::printf("peak memory after load:   %.1f MiB (pages of the file cache touched later count too)\n",
                peakResidentBytes() / 1048576.0);
    // One selection update on the last line: the caret moved back to the
    // line's end, then the bytes before it.
    start = Clock::now();
    const corvane::TextPosition caret{text.lineLength(lines) + 1, lines};
    const int64_t selected = text.bytesBefore(caret);
    const double updateSeconds = secondsSince(start);
    std::printf("selection update, last line: %.1f us (%lld bytes selected, file size %lld)\n",
                updateSeconds * 1e6, (long long)selected, (long long)text.fileSize());

    // At random lines: the first update touches the line's page of the file
    // for the first time; a line the view has drawn is already in, as the
    // second update at the same line shows.
    std::mt19937_64 random(7);
    std::vector<double> cold, warm;
    for (int i = 0; i < 1000; ++i) {
        const int64_t line = 1 + int64_t(random() % uint64_t(lines));
        for (std::vector<double> *times : {&cold, &warm}) {
            const auto t = Clock::now();
            const corvane::TextPosition p{text.lineLength(line) + 1, line};
            volatile int64_t offset = text.bytesBefore(p);
            (void)offset;
            times->push_back(secondsSince(t) * 1e6);
        }
    }
    for (std::vector<double> *times : {&cold, &warm})
        std::sort(times->begin(), times->end());
    std::printf("selection update, 1000 random lines: median %.1f us, worst %.1f us at first touch; "
                "median %.1f us, worst %.1f us again\n",
                cold[500], cold.back(), warm[500], warm.back());

    start = Clock::now();
    const corvane::TextPosition middle{1 + text.lineLength(lines / 2) / 2, lines / 2};
    text.cutBefore(middle);
    const double cutSeconds = secondsSince(start);
    std::printf("cut at the middle:        %.1f us (start now at byte %lld, %lld lines left)\n", cutSeconds * 1e6,
                (long long)text.startOffset(), (long long)text.lineCount());

    const int64_t peak = peakResidentBytes();
    std::printf("peak memory:              %.1f MiB = %.3f x file size\n", peak / 1048576.0, double(peak) / size);
    std::printf("ratio load / wc -l:       %.2f wall, %.2f CPU\n", loadSeconds / wc.wall, loadCpu / wc.cpu);
    return 0;
}
