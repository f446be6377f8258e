// Splits a generated source into 100 MiB parts with the split engine and with
// coreutils `split -b 100M`, checks that both give the same bytes, and prints
// both times and their ratio (engine / coreutils) as the last line, after the
// longest time the window's thread went without processing events during a
// run (the engine copies on a worker; the thread waits in its event loop).
//
//   bench_split [size [rounds]] [--part SIZE] [--slow-after SIZE] [--checksums] [--command PROGRAM]
//               [--window] [--small-parts]
//       sizes in bytes or with K, M or G (1024-based); default 1G, 3 rounds,
//       parts of 100M
//
// With --window the split runs through the auto-split page of the main
// window (offscreen, its busy dialog, output list, bar and progress line
// shown), started as the user starts it: what each part costs in the window.
// --small-parts is --window with parts of 8K and, unless given, a source of
// 256M: 32,768 parts against `split -b 8K`.
// With --csv it splits a CSV file at line ends, by records and with the
// header repeated against split -C instead (bench_split_lines.cpp).
//
// With --checksums the engine also writes the set's checksum file, and a
// further timed engine run without it comes in every round: the last line
// then gives the ratio of the engine's times with and without checksums.
//
// With --command PROGRAM every round also times the command line's split of
// the same source into a folder of its own (`PROGRAM split --size P --into
// FOLDER SOURCE`, the program's start included), checks its parts against
// the engine's and prints the ratio command/engine before the last line.
//
// The source goes into a temporary folder under TMPDIR. One untimed run of
// each side comes first; the timed rounds then alternate which side goes
// first, with `sync` before every timed run so that neither pays for the
// other's pending writes. The times printed are the medians.
//
// With --slow-after the parts go to a target that writes at full speed for
// that many bytes and then at 2 MiB/s (slowtarget.h): only the engine runs,
// and the bench prints its times and the longest stretches without event
// processing; the parts are checked against the source.
#include "bench_split_lines.h"
#include "benchwindow.h"
#include "concatenation.h"
#include "eventgaps.h"
#include "median.h"
#include "slowtarget.h"
#include "platform/copyworker.h"
#include "platform/progress.h"
#include "split/checksumfile.h"
#include "split/partnaming.h"
#include "split/splitengine.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

int64_t partSize = int64_t(100) << 20;

[[noreturn]] void fail(const QString &what)
{
    std::fprintf(stderr, "bench_split: %s\n", qPrintable(what));
    std::exit(1);
}

void writeSource(const QString &path, int64_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail("cannot create " + path);
    std::vector<uint64_t> block((8 << 20) / sizeof(uint64_t));
    uint64_t state = 0x9E3779B97F4A7C15ull;
    for (int64_t written = 0; written < size;) {
        for (uint64_t &word : block) { // xorshift: bytes that no one compresses
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            word = state;
        }
        const int64_t count = std::min<int64_t>(size - written, int64_t(block.size() * sizeof(uint64_t)));
        if (file.write(reinterpret_cast<const char *>(block.data()), count) != count)
            fail("cannot write " + path);
        written += count;
    }
}

// The engine's window, without a window.
class HeadlessHost : public corvane::SplitHost {
public:
    HeadlessHost(const QString &source, const QString &outputFolder, EventGaps &gaps, bool checksums)
        : naming_{source, corvane::path::extractFilePath(source), outputFolder}, gaps_(gaps), checksums_(checksums)
    {
    }
    QStringList parts;

    corvane::PixelProgress &progressBar() override { return bar_; }
    corvane::PartNaming partNaming() override { return naming_; }
    void clearOutputList() override { parts.clear(); }
    void listPartName(const QString &name) override { parts << name; }
    void showBusyDialog() override {}
    void closeBusyDialog() override {}
    void setMainWindowEnabled(bool) override {}
    void processEvents() override { gaps_.processEvents(); }
    void waitForCopy(corvane::CopyWorker &copy, const std::function<void(int64_t)> &progress) override
    {
        corvane::waitInEventLoop(copy, std::chrono::milliseconds(30), progress);
    }
    void takeHeldInput() override { gaps_.processEvents(); }
    bool abortRequested() override { return false; }
    void plainMessage(const QString &text) override { fail(text); }
    bool writeChecksums() override { return checksums_; }

private:
    corvane::PartNaming naming_;
    EventGaps &gaps_;
    bool checksums_;
    corvane::DetachedProgress bar_{600};
};

// The split as the user starts it on the auto-split page: the file chosen,
// the size typed in bytes, the output folder given, "Split File" clicked.
void splitInWindow(corvane::bench::BenchWindow &window, const QString &source, const QString &outputFolder)
{
    TForm1 &form = window.form;
    window.dialogs.answerFilesWith(source);
    form.Autosplit1Click();
    form.BitBtn3->click();
    form.Edit8->setText(outputFolder);
    form.ComboBox1->setCurrentIndex(0); // Bytes
    form.InBytes->setText(QString::number(partSize));
    form.BitBtn4->click();
}

void run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        fail(program + " failed: " + QString::fromLocal8Bit(process.readAllStandardError()));
}

void emptyFolder(const QString &folder)
{
    QDir dir(folder);
    dir.removeRecursively();
    if (!QDir().mkpath(folder))
        fail("cannot create " + folder);
}

QStringList filesIn(const QString &folder)
{
    QStringList files;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
        if (!name.endsWith(".sha256"))
            files << dir.filePath(name);
    return files;
}

// When the longest stretch without events ended, and how often the engine's
// host processed events, when it counted them.
QString gapDetails(double endedAt, int calls)
{
    const QString ended = QStringLiteral(" (ending %1 s into the run)").arg(endedAt, 0, 'f', 3);
    return calls < 0 ? ended : ended + QStringLiteral(" (%1 calls)").arg(calls);
}

} // namespace

int main(int argc, char *argv[])
{
    corvane::bench::useOffscreenPlatform();
    QApplication application(argc, argv);
    QStringList args = application.arguments();
    if (args.removeAll("--csv") > 0)
        return runCsvBench(args);
    std::optional<int64_t> partOption = takeSizeOption(args, "--part");
    const std::optional<int64_t> slowAfter = takeSizeOption(args, "--slow-after");
    const bool checksums = args.removeAll("--checksums") > 0;
    const bool smallParts = args.removeAll("--small-parts") > 0;
    const bool inWindow = args.removeAll("--window") > 0 || smallParts;
    if (smallParts && !partOption)
        partOption = int64_t(8) << 10;
    const std::optional<QString> command = takeTextOption(args, "--command");
    const int64_t defaultSize = smallParts ? int64_t(256) << 20 : int64_t(1) << 30;
    const std::optional<int64_t> size = args.size() > 1 ? parseByteSize(args[1]) : defaultSize;
    const int rounds = args.size() > 2 ? args[2].toInt() : 3;
    if (partOption)
        partSize = *partOption;
    if (!size || rounds < 1 || partSize < 1 || partSize > INT32_MAX || (slowAfter && *slowAfter < 0)
        || (command && command->isEmpty()))
        fail("usage: bench_split [size[K|M|G] [rounds]] [--part SIZE] [--slow-after SIZE] [--checksums] "
             "[--command PROGRAM] [--window] [--small-parts]");
    if (inWindow && checksums)
        fail("--checksums runs the engine without the window");
    if (slowAfter && !slowTargetAvailable())
        fail("--slow-after needs the fault-hook build of the streams (a build with the tests, on Linux)");
    const QString splitProgram = QStandardPaths::findExecutable("split");
    const QString syncProgram = QStandardPaths::findExecutable("sync");
    if (splitProgram.isEmpty() || syncProgram.isEmpty())
        fail("coreutils split and sync are needed");

    QTemporaryDir temp(QDir::tempPath() + "/bench_split-XXXXXX");
    if (!temp.isValid())
        fail("cannot create a temporary folder under " + QDir::tempPath());
    const QString source = temp.filePath("source.bin");
    const QString engineFolder = temp.filePath("engine");
    const QString coreutilsFolder = temp.filePath("coreutils");
    const QString commandFolder = temp.filePath("command");
    writeSource(source, *size);
    std::printf("source: %lld bytes in %s; parts of %lld bytes%s\n", static_cast<long long>(*size),
                qPrintable(temp.path()), static_cast<long long>(partSize),
                inWindow ? "; the split runs through the auto-split page of the window (offscreen)" : "");
    if (slowAfter)
        std::printf("target: full speed for %lld bytes, then %lld bytes/s\n", static_cast<long long>(*slowAfter),
                    static_cast<long long>(kSlowBytesPerSecond));

    std::vector<double> longestGaps, gapEnds;
    int eventCalls = 0;
    std::optional<corvane::bench::BenchWindow> window;
    if (inWindow)
        window.emplace();
    auto engineRun = [&](bool withChecksums) {
        emptyFolder(engineFolder);
        run(syncProgram, {});
        EventGaps gaps;
        HeadlessHost host(source, engineFolder, gaps, withChecksums);
        planTarget(slowAfter.value_or(-1));
        QElapsedTimer clock;
        clock.start();
        gaps.startRun();
        if (window)
            splitInWindow(*window, source, engineFolder);
        else
            corvane::splitFile(source, partSize, host);
        gaps.endRun();
        const double seconds = clock.nsecsElapsed() / 1e9;
        planTarget(-1);
        longestGaps.push_back(gaps.longestMilliseconds());
        gapEnds.push_back(gaps.longestEndedAt());
        // The window processes its events itself; the engine's host counts them.
        eventCalls = window ? -1 : gaps.calls();
        return seconds;
    };
    auto coreutilsRun = [&] {
        emptyFolder(coreutilsFolder);
        run(syncProgram, {});
        QElapsedTimer clock;
        clock.start();
        run(splitProgram, {"-b", QString::number(partSize), source, coreutilsFolder + "/part_"});
        return clock.nsecsElapsed() / 1e9;
    };
    auto commandRun = [&] {
        emptyFolder(commandFolder);
        run(syncProgram, {});
        QStringList arguments = {"split", "--size", QString::number(partSize), "--into", commandFolder, source};
        if (checksums)
            arguments.insert(1, "--checksum");
        QElapsedTimer clock;
        clock.start();
        run(*command, arguments);
        return clock.nsecsElapsed() / 1e9;
    };
    // A folder's parts in part order.
    auto partsIn = [&](const QString &folder) {
        QStringList parts = filesIn(folder);
        std::sort(parts.begin(), parts.end(), [](const QString &a, const QString &b) {
            return a.size() != b.size() ? a.size() < b.size() : a < b;
        });
        return parts;
    };
    auto engineParts = [&] { return partsIn(engineFolder); };

    if (slowAfter) {
        std::vector<double> times;
        for (int round = 1; round <= rounds; ++round) {
            times.push_back(engineRun(checksums));
            std::printf("round %d: engine %.3f s, longest gap between event processing %.1f ms%s\n", round,
                        times.back(), longestGaps.back(), qPrintable(gapDetails(gapEnds.back(), eventCalls)));
        }
        const QStringList parts = engineParts();
        if (!isConcatenationOf(source, parts))
            fail("the parts do not hold the source's bytes");
        std::printf("identical bytes: the %lld parts hold the source\n", static_cast<long long>(parts.size()));
        std::printf("slowed target: engine %.3f s (median of %d); longest gap between event processing: median "
                    "%.1f ms, worst %.1f ms\n",
                    median(times), rounds, median(longestGaps),
                    *std::max_element(longestGaps.begin(), longestGaps.end()));
        return 0;
    }

    engineRun(checksums);
    coreutilsRun();
    if (command)
        commandRun();
    longestGaps.clear();
    std::vector<double> engineTimes, coreutilsTimes, plainTimes, commandTimes;
    for (int round = 1; round <= rounds; ++round) {
        const bool engineFirst = round % 2 == 1;
        double engine = 0, coreutils = 0;
        // Without checksums just before the run with them, so that the parts
        // checked below are those of a run with checksums.
        if (checksums)
            plainTimes.push_back(engineRun(false));
        if (engineFirst)
            engine = engineRun(checksums), coreutils = coreutilsRun();
        else
            coreutils = coreutilsRun(), engine = engineRun(checksums);
        if (checksums)
            std::printf("round %d: engine without checksums %.3f s\n", round, plainTimes.back());
        if (command) {
            commandTimes.push_back(commandRun());
            std::printf("round %d: command %.3f s\n", round, commandTimes.back());
        }
        engineTimes.push_back(engine);
        coreutilsTimes.push_back(coreutils);
        std::printf("round %d (%s first): engine %.3f s, coreutils %.3f s, longest gap between event "
                    "processing %.1f ms%s\n",
                    round, engineFirst ? "engine" : "coreutils", engine, coreutils, longestGaps.back(),
                    qPrintable(gapDetails(gapEnds.back(), eventCalls)));
    }

    // Same parts in the same order; the engine adds an empty last part when
    // the size is a multiple of the part size, coreutils does not.
    QStringList parts = engineParts();
    const QStringList coreutilsParts = filesIn(coreutilsFolder);
    if (parts.size() == coreutilsParts.size() + 1 && QFile(parts.last()).size() == 0)
        parts.removeLast();
    if (parts.size() != coreutilsParts.size())
        fail(QStringLiteral("part counts differ: engine %1, coreutils %2").arg(parts.size()).arg(coreutilsParts.size()));
    for (qsizetype i = 0; i < parts.size(); ++i)
        if (!sameBytes(parts[i], coreutilsParts[i]))
            fail("parts differ: " + parts[i] + " and " + coreutilsParts[i]);
    std::printf("identical bytes: %lld parts checked\n", static_cast<long long>(parts.size()));

    std::printf("longest gap between event processing while copying: median %.1f ms, worst %.1f ms (of %d runs)\n",
                median(longestGaps), *std::max_element(longestGaps.begin(), longestGaps.end()), rounds);
    const double engine = median(engineTimes), coreutils = median(coreutilsTimes);
    if (command) {
        const QStringList commandParts = partsIn(commandFolder);
        const QStringList sameParts = engineParts();
        if (commandParts.size() != sameParts.size())
            fail("the command wrote another number of parts than the engine");
        for (qsizetype i = 0; i < sameParts.size(); ++i)
            if (!sameBytes(sameParts[i], commandParts[i]))
                fail("parts differ: " + sameParts[i] + " and " + commandParts[i]);
        std::printf("command %s split %.3f s, engine %.3f s (medians of %d), ratio command/engine %.3f\n",
                    qPrintable(*command), median(commandTimes), engine, rounds, median(commandTimes) / engine);
    }
    if (checksums) {
        const QString checksumFile = corvane::checksumFilePath(engineFolder + "/source.bin");
        if (corvane::readChecksumFile(checksumFile).size() != engineParts().size() + 1)
            fail("the checksum file does not list every part and the whole file");
        std::printf("engine with checksums %.3f s, without %.3f s (medians of %d), ratio %.2f\n", engine,
                    median(plainTimes), rounds, engine / median(plainTimes));
    }
    std::printf("engine %.3f s, coreutils split -b %lld %.3f s (medians of %d), ratio engine/coreutils %.2f\n",
                engine, static_cast<long long>(partSize), coreutils, rounds, engine / coreutils);
    return 0;
}
