// Opening large text files in the manual split view's model, against `wc -l`
// on the same file as the floor, and the model's answers on long lines.
//
//   bench_textload [--busy-core] [size in bytes, default 1 GiB] [folder, default the temp folder]
//
// Three files: lines of 0 to 160 characters with CR LF (the given size), one
// line of words (half the size: 500 MiB by default) and lines of 1 MiB (the
// given size); the long-line files are UTF-8 with a few accented letters and
// tabs. For each: `wc -l`, the load as the page does it (read, line index with
// the UTF-8 check, decoding of the first and last lines; in two halves at once
// where a second core is free, textcore/textinhalves.h) and the same load on
// one thread, each the median of three runs with the file in the page cache,
// and their ratios in wall-clock and in CPU time (the second is steadier on a
// busy machine). Then, on the file of short lines, selection updates at 1000
// random lines; on the long lines, the first and a later question for a
// line's length, the byte offset of a column far into the line and units
// there, a selection to the line's end and a cut. Last the peak memory.
//
// With --busy-core the benchmark and everything it starts run on one core
// that a busy loop keeps busy too: the load must then be no slower than on
// one thread.
//
// Goals: every file loads in at most 1.0 x wc -l in wall-clock time on two
// idle cores, and with --busy-core in no more time than on one thread; every
// question, the first on a long line included, well under a millisecond.
#include "bench_text_files.h"
#include "manualsplit/largetext.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>
#include <sched.h>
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

struct Timing {
    double wall = 0;
    double cpu = 0;
};

// The median of three runs, wall-clock and CPU each.
Timing medianOfThree(const std::function<Timing()> &run)
{
    std::vector<double> walls, cpus;
    for (int i = 0; i < 3; ++i) {
        const Timing t = run();
        walls.push_back(t.wall);
        cpus.push_back(t.cpu);
    }
    std::sort(walls.begin(), walls.end());
    std::sort(cpus.begin(), cpus.end());
    return {walls[1], cpus[1]};
}

Timing timeWcL(const QString &path)
{
    return medianOfThree([&] {
        QProcess wc;
        const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
        const auto start = Clock::now();
        wc.start(QStringLiteral("wc"), {QStringLiteral("-l"), path});
        wc.waitForFinished(-1);
        return Timing{secondsSince(start), cpuSeconds(RUSAGE_CHILDREN) - cpuBefore};
    });
}

Timing timeLoad(const QString &path, corvane::LargeText &text, corvane::LargeText::ReadingThreads threads,
               bool &twoThreads)
{
    return medianOfThree([&] {
        text.clear();
        const double cpuBefore = cpuSeconds(RUSAGE_SELF);
        const auto start = Clock::now();
        corvane::LoadedText loaded =
            corvane::LargeText::readOpened(corvane::LargeText::openFile(path), nullptr, threads);
        twoThreads = loaded.indexed.readByTwoThreads;
        text.adopt(std::move(loaded));
        const QString first = text.lineText(1, 200);
        const QString last = text.lineText(text.lineCount(), 200);
        return Timing{secondsSince(start), cpuSeconds(RUSAGE_SELF) - cpuBefore};
    });
}

// Pins this process (and what it starts) to one core and keeps that core
// busy with a loop in a process of its own, which ends with this one.
bool busyOneCore(QProcess &loop)
{
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (sched_getaffinity(0, sizeof cpus, &cpus) != 0)
        return false;
    int core = 0;
    while (core < CPU_SETSIZE && !CPU_ISSET(core, &cpus))
        ++core;
    CPU_ZERO(&cpus);
    CPU_SET(core, &cpus);
    if (sched_setaffinity(0, sizeof cpus, &cpus) != 0)
        return false;
    loop.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
    if (!loop.waitForStarted())
        return false;
    std::printf("on core %d, kept busy by a loop (process %lld)\n", core, (long long)loop.processId());
    return true;
}

// Microseconds one call takes.
double microseconds(const std::function<void()> &call)
{
    const auto start = Clock::now();
    call();
    return secondsSince(start) * 1e6;
}

void questionsOnLongLines(corvane::LargeText &text)
{
    // The last line with text (a final break leaves an empty one).
    int64_t last = text.lineCount();
    if (last > 1 && text.lineLengthUpTo(last, 1) == 0)
        --last;
    volatile int64_t sink = 0;
    const double lengthFirst = microseconds([&] { sink = text.lineLength(last); });
    const double lengthAgain = microseconds([&] { sink = text.lineLength(last); });
    const int64_t length = text.lineLength(last);
    const corvane::TextPosition deep{length - length / 3, last};
    const double offsetDeep = microseconds([&] { sink = text.byteOffset(deep); });
    const double unitsDeep = microseconds([&] { sink = text.lineUnits(last, deep.column - 1, 200).size(); });
    const double selectionEnd = microseconds([&] { sink = text.bytesBefore({length + 1, last}); });
    const double cut = microseconds([&] { text.cutBefore(deep); });
    const double lengthAfterCut = microseconds([&] { sink = text.lineLength(1); });
    std::printf("  last line with text: %lld units; its length %.1f us the first time, %.1f us again\n",
                (long long)length, lengthFirst, lengthAgain);
    std::printf("  a column 2/3 into it: byte offset %.1f us, 200 units there %.1f us; selection to its end %.1f us\n",
                offsetDeep, unitsDeep, selectionEnd);
    std::printf("  cut there %.1f us, then the length of what is left of the line %.1f us\n", cut, lengthAfterCut);
    (void)sink;
}

// A selection update (the caret's line clamped, then the bytes before it) at
// random lines: the first touches the line's page of the file for the first
// time, the second finds it in.
void selectionUpdatesAtRandomLines(const corvane::LargeText &text)
{
    std::mt19937_64 random(7);
    std::vector<double> cold, warm;
    volatile int64_t sink = 0;
    for (int i = 0; i < 1000; ++i) {
        const int64_t line = 1 + int64_t(random() % uint64_t(text.lineCount()));
        for (std::vector<double> *times : {&cold, &warm})
            times->push_back(microseconds([&] {
                sink = text.bytesBefore({text.lineLengthUpTo(line, 40) + 1, line});
            }));
    }
    std::sort(cold.begin(), cold.end());
    std::sort(warm.begin(), warm.end());
    std::printf("  selection update at 1000 random lines: median %.1f us, worst %.1f us at first touch; "
                "median %.1f us, worst %.1f us again\n",
                cold[500], cold.back(), warm[500], warm.back());
    (void)sink;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool busyCore = args.removeAll(QStringLiteral("--busy-core")) > 0;
    const int64_t size = args.size() > 0 ? args[0].toLongLong() : (int64_t(1) << 30);
    const QString base = args.size() > 1 ? args[1] : QDir::tempPath();
    QProcess loop;
    if (busyCore && !busyOneCore(loop)) {
        std::fprintf(stderr, "cannot keep one core busy\n");
        return 1;
    }
    if (QStorageInfo(base).bytesAvailable() < size * 5 / 2 + (int64_t(1) << 30)) {
        std::fprintf(stderr, "not enough room in %s for %lld bytes\n", qPrintable(base), (long long)(size * 5 / 2));
        return 1;
    }
    QTemporaryDir dir(base + QStringLiteral("/bench_textload-XXXXXX"));
    const struct {
        const char *what;
        QString name;
        int64_t size;
        QByteArray block;
        int64_t lineLength;
        bool longLines;
    } files[] = {
        {"lines of 0 to 160 characters", QStringLiteral("lines.txt"), size, corvane::bench::variedLinesBlock(), 0,
         false},
        {"one line", QStringLiteral("oneline.txt"), size / 2, corvane::bench::wordsBlock(), 0, true},
        {"lines of 1 MiB", QStringLiteral("mblines.txt"), size, corvane::bench::wordsBlock(), int64_t(1) << 20,
         true},
    };
    for (const auto &f : files) {
        const QString path = dir.filePath(f.name);
        auto start = Clock::now();
        corvane::bench::writeRepeated(path, f.size, f.block, f.lineLength);
        std::printf("\n%s: %s, %lld bytes, written in %.1f s\n", f.what, qPrintable(path), (long long)f.size,
                    secondsSince(start));
        const Timing wc = timeWcL(path);
        corvane::LargeText text;
        bool twoThreads = false;
        const Timing one = timeLoad(path, text, corvane::LargeText::ReadingThreads::One, twoThreads);
        const Timing load = timeLoad(path, text, corvane::LargeText::ReadingThreads::AsCoresAreFree, twoThreads);
        std::printf("  wc -l:  %.3f s wall, %.3f s CPU (median of 3)\n", wc.wall, wc.cpu);
        std::printf("  load:   %.3f s wall, %.3f s CPU (median of 3), %lld lines, %s, line index %.1f MiB; "
                    "the last run on %s\n",
                    load.wall, load.cpu, (long long)text.lineCount(),
                    text.codePage() == corvane::AnsiCodePage::Utf8 ? "UTF-8" : "Windows-1252",
                    (text.memoryUsed() - text.fileSize()) / 1048576.0,
                    twoThreads ? "two threads" : "one thread");
        std::printf("  load on one thread: %.3f s wall, %.3f s CPU (median of 3)\n", one.wall, one.cpu);
        std::printf("  ratio load / wc -l: %.2f wall, %.2f CPU; load / one thread: %.2f wall, %.2f CPU\n",
                    load.wall / wc.wall, load.cpu / wc.cpu, load.wall / one.wall, load.cpu / one.cpu);
        if (f.longLines)
            questionsOnLongLines(text);
        else
            selectionUpdatesAtRandomLines(text);
        // Pages of the file touched count too (the system maps them in
        // groups around each line read).
        std::printf("  peak memory so far: %.1f MiB\n", corvane::bench::peakResidentBytes() / 1048576.0);
        text.clear();
        QFile::remove(path);
    }
    const int64_t peak = corvane::bench::peakResidentBytes();
    std::printf("\npeak memory: %.1f MiB = %.3f x the largest file\n", peak / 1048576.0, double(peak) / size);
    return 0;
}
