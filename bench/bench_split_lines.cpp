// bench_split --csv: splits a generated CSV file (a header line, then
// records of 100 bytes, some with a quoted field) at line ends, by records
// and with the header repeated, each against its coreutils peer, warm cache:
//
//   at line ends          split -C SIZE
//   by records            split -C SIZE (the records hold no line break, so
//                         the parts are the same)
//   header repeated       tail -n +2 FILE | split -C (SIZE - header)
//                             --filter 'cat HEADER - > $FILE'
//
//   bench_split --csv [size [rounds]] [--part SIZE]
//       default 1G, 3 rounds, parts of 100M
//
// Every engine run's parts are checked against its peer's, byte for byte.
// Rounds alternate which side goes first, with `sync` before every timed
// run; the source is read once before the rounds so that it is cached. The
// times printed are the medians, with the longest stretch the window's
// thread went without processing events during the engine's runs.
#include "bench_split_lines.h"

#include "concatenation.h"
#include "eventgaps.h"
#include "median.h"
#include "platform/copyworker.h"
#include "platform/progress.h"
#include "split/partplan.h"
#include "split/splitengine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

[[noreturn]] void fail(const QString &what)
{
    std::fprintf(stderr, "bench_split --csv: %s\n", qPrintable(what));
    std::exit(1);
}

const QByteArray kHeader = "id,customer,city,amount,note\n";

// Records of exactly 100 bytes: the digits and letters change, the length
// does not; every fifth has a quoted field with a comma in it.
void writeCsv(const QString &path, int64_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(kHeader) != kHeader.size())
        fail("cannot create " + path);
    QByteArray block;
    uint64_t state = 0x9E3779B97F4A7C15ull;
    for (int64_t id = 1, written = kHeader.size(); written < size; ++id) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        QByteArray record = QByteArray::number(qlonglong(id)).rightJustified(12, '0') + ",customer "
            + QByteArray::number(qulonglong(state % 1000000)).rightJustified(6, '0') + ","
            + (id % 5 ? QByteArray("Hamburg") : QByteArray("\"Graz, AT\"")) + ","
            + QByteArray::number(qulonglong(state % 100000)).rightJustified(8, '0') + ",";
        record += QByteArray(99 - record.size(), char('a' + state % 26)) + '\n';
        block += record;
        written += record.size();
        if (block.size() >= (8 << 20) || written >= size) {
            if (file.write(block) != block.size())
                fail("cannot write " + path);
            block.clear();
        }
    }
}

class CsvHost : public corvane::SplitHost {
public:
    CsvHost(const QString &source, const QString &folder, EventGaps &gaps, corvane::CutRule rule)
        : naming_{source, corvane::path::extractFilePath(source), folder}, gaps_(gaps), rule_(rule)
    {
    }
    corvane::PixelProgress &progressBar() override { return bar_; }
    corvane::PartNaming partNaming() override { return naming_; }
    void clearOutputList() override {}
    void listPartName(const QString &) override {}
    void showBusyDialog() override {}
    void closeBusyDialog() override {}
    void setMainWindowEnabled(bool) override {}
    void processEvents() override { gaps_.processEvents(); }
    void waitForCopy(corvane::CopyWorker &copy, const std::function<void(int64_t)> &progress) override
    {
        corvane::waitInEventLoop(copy, std::chrono::milliseconds(30), progress);
    }
    void waitForPlan(corvane::ThreadWork &work, const std::function<void(int64_t)> &progress) override
    {
        corvane::waitInEventLoop(work, std::chrono::milliseconds(30), progress);
    }
    void takeHeldInput() override { gaps_.processEvents(); }
    bool abortRequested() override { return false; }
    void plainMessage(const QString &text) override { fail(text); }
    corvane::CutRule cutRule() override { return rule_; }

private:
    corvane::PartNaming naming_;
    EventGaps &gaps_;
    corvane::CutRule rule_;
    corvane::DetachedProgress bar_{600};
};

void run(const QString &command)
{
    QProcess process;
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        fail(command + " failed: " + QString::fromLocal8Bit(process.readAllStandardError()));
}

QString quoted(const QString &text) { return QLatin1Char('\'') + text + QLatin1Char('\''); }

void emptyFolder(const QString &folder)
{
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder))
        fail("cannot create " + folder);
}

// The files of a folder in part order: the engine's by their number, the
// peer's by name.
QStringList partsIn(const QString &folder)
{
    QStringList files;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
        files << dir.filePath(name);
    std::sort(files.begin(), files.end(), [](const QString &a, const QString &b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return files;
}

struct Mode {
    const char *name;
    corvane::CutRule rule;
    QString peer; // the peer's command, run in its folder
    std::vector<double> engine, peerTimes, gaps;
};

} // namespace

int runCsvBench(QStringList args)
{
    const std::optional<int64_t> partOption = takeSizeOption(args, "--part");
    const std::optional<int64_t> size = args.size() > 1 ? parseByteSize(args[1]) : int64_t(1) << 30;
    const int rounds = args.size() > 2 ? args[2].toInt() : 3;
    const int64_t partSize = partOption.value_or(int64_t(100) << 20);
    if (!size || rounds < 1 || partSize <= kHeader.size() || partSize > INT32_MAX)
        fail("usage: bench_split --csv [size[K|M|G] [rounds]] [--part SIZE]");
    for (const char *program : {"split", "tail", "cat", "sync"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            fail(QStringLiteral("coreutils %1 is needed").arg(QString::fromLatin1(program)));

    QTemporaryDir temp(QDir::tempPath() + "/bench_split_csv-XXXXXX");
    if (!temp.isValid())
        fail("cannot create a temporary folder under " + QDir::tempPath());
    const QString source = temp.filePath("orders.csv");
    const QString header = temp.filePath("header.csv");
    const QString engineFolder = temp.filePath("engine");
    const QString peerFolder = temp.filePath("peer");
    writeCsv(source, *size);
    QFile headerFile(header);
    if (!headerFile.open(QIODevice::WriteOnly) || headerFile.write(kHeader) != kHeader.size())
        fail("cannot write " + header);
    headerFile.close();
    const int64_t sourceSize = QFile(source).size();
    std::printf("source: %lld bytes of CSV in %s (records of 100 bytes); parts of %lld bytes\n",
                static_cast<long long>(sourceSize), qPrintable(temp.path()), static_cast<long long>(partSize));

    const QString size_ = QString::number(partSize);
    std::vector<Mode> modes = {
        {"at line ends", {corvane::CutAt::LineEnds}, "split -C " + size_ + " " + quoted(source) + " part_", {}, {}, {}},
        {"by records", {corvane::CutAt::Records}, "split -C " + size_ + " " + quoted(source) + " part_", {}, {}, {}},
        {"header repeated",
         {corvane::CutAt::LineEnds, true},
         "tail -n +2 " + quoted(source) + " | split -C " + QString::number(partSize - kHeader.size())
             + " --filter " + quoted("cat " + header + " - > $FILE") + " - part_",
         {},
         {},
         {}},
    };
    auto engineRun = [&](Mode &mode) {
        emptyFolder(engineFolder);
        run("sync");
        EventGaps gaps;
        CsvHost host(source, engineFolder, gaps, mode.rule);
        QElapsedTimer clock;
        clock.start();
        gaps.startRun();
        corvane::splitFile(source, partSize, host);
        gaps.endRun();
        mode.gaps.push_back(gaps.longestMilliseconds());
        return clock.nsecsElapsed() / 1e9;
    };
    auto peerRun = [&](const Mode &mode) {
        emptyFolder(peerFolder);
        run("sync");
        QElapsedTimer clock;
        clock.start();
        run("cd " + quoted(peerFolder) + " && " + mode.peer);
        return clock.nsecsElapsed() / 1e9;
    };
    auto check = [&](const Mode &mode) {
        const QStringList ours = partsIn(engineFolder), theirs = partsIn(peerFolder);
        if (ours.size() != theirs.size())
            fail(QStringLiteral("%1: part counts differ: engine %2, peer %3")
                     .arg(QString::fromLatin1(mode.name))
                     .arg(ours.size())
                     .arg(theirs.size()));
        for (qsizetype i = 0; i < ours.size(); ++i)
            if (!sameBytes(ours[i], theirs[i]))
                fail(QStringLiteral("%1: parts differ: %2 and %3").arg(QString::fromLatin1(mode.name), ours[i], theirs[i]));
        return ours.size();
    };

    // Untimed: the source into the cache, and every pair checked once.
    run("cat " + quoted(source) + " > /dev/null");
    for (Mode &mode : modes) {
        engineRun(mode);
        peerRun(mode);
        std::printf("%s: identical bytes, %lld parts checked\n", mode.name, static_cast<long long>(check(mode)));
        mode.gaps.clear();
    }
    for (int round = 1; round <= rounds; ++round) {
        for (Mode &mode : modes) {
            const bool engineFirst = round % 2 == 1;
            double engine = 0, peer = 0;
            if (engineFirst)
                engine = engineRun(mode), peer = peerRun(mode);
            else
                peer = peerRun(mode), engine = engineRun(mode);
            mode.engine.push_back(engine);
            mode.peerTimes.push_back(peer);
            std::printf("round %d, %s (%s first): engine %.3f s, peer %.3f s, longest gap %.1f ms\n", round,
                        mode.name, engineFirst ? "engine" : "peer", engine, peer, mode.gaps.back());
        }
    }
    for (const Mode &mode : modes)
        std::printf("%s: engine %.3f s, peer %.3f s (medians of %d), ratio engine/peer %.2f; longest gap between "
                    "event processing: median %.1f ms, worst %.1f ms\n",
                    mode.name, median(mode.engine), median(mode.peerTimes), rounds,
                    median(mode.engine) / median(mode.peerTimes), median(mode.gaps),
                    *std::max_element(mode.gaps.begin(), mode.gaps.end()));
    return 0;
}
