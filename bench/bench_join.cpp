// Joins parts with the concatenation engine and with `cat`, checks that both
// targets hold the same bytes, and prints both times and the longest time the
// window's thread went without processing events during a run (the engine
// copies on a worker; the thread waits in its event loop); the last line is
// the ratio engine/cat.
//
//   bench_join [parts=10] [MiB per part=100] [folder=system temp] [rounds=3] [--slow-after SIZE]
//              [--part-size SIZE] [--window] [--many-sources] [--command PROGRAM]
//
// --part-size gives the size of each part in bytes, or with K, M or G, in
// place of the MiB. With --window the join runs through the join-any page of
// the main window (offscreen, its bar, progress line and greyed buttons
// shown): the sources listed as if chosen, the target named, "Join Files"
// clicked and every question answered Yes; what each source costs in the
// window. --many-sources is --window with 32768 parts of 8K unless given.
//
// The parts and both targets live in one temporary folder, so everything is
// on the same file system. Each timed run starts after `sync`, with the old
// target removed; the best of the rounds counts, the medians are printed too.
//
// With --command PROGRAM every round also times the command line's merge of
// the same parts (`PROGRAM merge --output TARGET FIRST_PART`, the program's
// start included), checks its target and prints the ratio command/engine
// before the last lines.
//
// With --slow-after (bytes, or with K, M or G) the target writes at full
// speed for that many bytes and then at 2 MiB/s (slowtarget.h): only the
// engine runs, and the bench prints its times and the longest stretches
// without event processing; the target is checked against the parts.
#include "benchwindow.h"
#include "concatenation.h"
#include "eventgaps.h"
#include "slowtarget.h"
#include "platform/copyworker.h"
#include "join/joinengine.h"
#include "platform/progress.h"
#include "platform/error.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

class YesDialogs : public corvane::DialogService {
public:
    corvane::Answer showMessage(corvane::MessageForm, const QString &, corvane::DefaultButton) override
    {
        return corvane::Answer::Yes;
    }
    void failureReport(const QString &text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    bool execute(corvane::FileDialog &) override { return false; }
    std::optional<QString> chooseFolder(const QString &, const QString &) override { return std::nullopt; }
    bool openFolder(const QString &) override { return true; }
    int execModal(QObject &) override { return 0; }
};

class HeadlessHost : public corvane::JoinHost {
public:
    explicit HeadlessHost(EventGaps &gaps) : gaps_(gaps) {}
    corvane::DialogService &dialogs() override { return dialogs_; }
    void setControlsEnabled(bool) override {}
    void refreshWindow() override { gaps_.processEvents(); }
    void waitForCopy(corvane::CopyWorker &copy, const std::function<void(int64_t)> &progress) override
    {
        corvane::waitInEventLoop(copy, std::chrono::milliseconds(30), progress);
    }
    void takeHeldInput() override { gaps_.processEvents(); }
    void lockWindowUpdates() override {}
    void unlockWindowUpdates() override {}

private:
    YesDialogs dialogs_;
    EventGaps &gaps_;
};

int argOr(const QStringList &args, int index, int fallback)
{
    bool ok = false;
    const int value = args.size() > index ? args[index].toInt(&ok) : 0;
    return ok && value > 0 ? value : fallback;
}

// Part k holds blocks that differ from part to part and block to block.
bool writePart(const QString &path, int k, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray block(int(std::min<qint64>(size, 1 << 20)), Qt::Uninitialized);
    quint32 state = 2654435761u * quint32(k + 1);
    for (qint64 written = 0; written < size;) {
        for (char &c : block) {
            state = state * 1103515245u + 12345u;
            c = char(state >> 16);
        }
        const qint64 n = std::min<qint64>(block.size(), size - written);
        if (file.write(block.constData(), n) != n)
            return false;
        written += n;
    }
    return true;
}

void syncDisks() { QProcess::execute(QStringLiteral("sync"), {}); }

// The join-any page with the sources listed (as if chosen) and the target
// named.
void listInWindow(corvane::bench::BenchWindow &window, const QStringList &parts, const QString &target)
{
    TForm1 &form = window.form;
    form.JoinAnyFiles1Click();
    form.ListBox1->clear();
    form.ListBox1->addItems(parts);
    form.Edit3->setText(target);
    QCoreApplication::processEvents();
}

double timeEngine(const QStringList &parts, const QString &target, EventGaps &gaps, int64_t slowAfter = -1,
                  corvane::bench::BenchWindow *window = nullptr)
{
    QFile::remove(target);
    if (window)
        listInWindow(*window, parts, target);
    syncDisks();
    HeadlessHost host(gaps);
    corvane::DetachedProgress bar(694);
    planTarget(slowAfter);
    QElapsedTimer clock;
    clock.start();
    gaps.startRun();
    // "Join Files" clicked; every question is answered Yes.
    if (window)
        window->form.BitBtn20->click();
    else
        corvane::joinFiles(parts, target, bar, host, corvane::JoinPage::JoinAny);
    gaps.endRun();
    const double seconds = clock.nsecsElapsed() / 1e9;
    planTarget(-1);
    return seconds;
}

// When the longest stretch without events ended, and how often the engine's
// host processed events (the window counts its own).
QString gapDetails(const EventGaps &gaps, bool inWindow)
{
    const QString ended = QStringLiteral(" (ending %1 s into the run)").arg(gaps.longestEndedAt(), 0, 'f', 3);
    return inWindow ? ended : ended + QStringLiteral(" (%1 calls)").arg(gaps.calls());
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double timeCat(const QStringList &parts, const QString &target)
{
    QFile::remove(target);
    syncDisks();
    // Named from their folder, so that many parts fit on a command line.
    QStringList names;
    for (const QString &part : parts)
        names << QFileInfo(part).fileName();
    QProcess cat;
    cat.setWorkingDirectory(QFileInfo(parts.first()).path());
    cat.setStandardOutputFile(target);
    QElapsedTimer clock;
    clock.start();
    cat.start(QStringLiteral("cat"), names);
    if (!cat.waitForFinished(-1) || cat.exitStatus() != QProcess::NormalExit || cat.exitCode() != 0)
        return -1;
    return clock.nsecsElapsed() / 1e9;
}

double timeCommand(const QString &program, const QString &firstPart, const QString &target)
{
    QFile::remove(target);
    syncDisks();
    QProcess command;
    QElapsedTimer clock;
    clock.start();
    command.start(program, {QStringLiteral("merge"), QStringLiteral("--output"), target, firstPart});
    if (!command.waitForFinished(-1) || command.exitStatus() != QProcess::NormalExit || command.exitCode() != 0)
        return -1;
    return clock.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    corvane::bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    const std::optional<int64_t> slowAfter = takeSizeOption(args, QStringLiteral("--slow-after"));
    std::optional<int64_t> partSize = takeSizeOption(args, QStringLiteral("--part-size"));
    const bool manySources = args.removeAll(QStringLiteral("--many-sources")) > 0;
    const bool inWindow = args.removeAll(QStringLiteral("--window")) > 0 || manySources;
    const std::optional<QString> command = takeTextOption(args, QStringLiteral("--command"));
    const int count = argOr(args, 1, manySources ? 32768 : 10);
    if (!partSize)
        partSize = manySources && args.size() <= 2 ? int64_t(8) << 10 : int64_t(argOr(args, 2, 100)) << 20;
    const QString base = args.size() > 3 && !args[3].isEmpty() ? args[3] : QDir::tempPath();
    const int rounds = argOr(args, 4, 3);
    QTextStream out(stdout);

    QTemporaryDir dir(QDir(base).filePath(QStringLiteral("bench_join-XXXXXX")));
    if (!dir.isValid()) {
        out << "cannot create a folder in " << base << Qt::endl;
        return 2;
    }
    QStringList parts;
    for (int k = 1; k <= count; ++k) {
        parts << dir.filePath(QStringLiteral("data.bin_part_%1.bin").arg(k));
        if (!writePart(parts.last(), k, *partSize)) {
            out << "cannot write " << parts.last() << Qt::endl;
            return 2;
        }
    }
    if (*partSize < 0) {
        out << "--part-size needs a size" << Qt::endl;
        return 2;
    }
    out << "parts: " << count << " x " << *partSize << " bytes in " << dir.path()
        << (inWindow ? "; the join runs through the join-any page of the window (offscreen)" : "") << Qt::endl;
    std::optional<corvane::bench::BenchWindow> window;
    if (inWindow)
        window.emplace();

    const QString engineTarget = dir.filePath(QStringLiteral("engine.bin"));
    if (slowAfter) {
        if (*slowAfter < 0 || !slowTargetAvailable()) {
            out << "--slow-after needs a size and the fault-hook build of the streams (a build with the tests, on "
                   "Linux)"
                << Qt::endl;
            return 2;
        }
        out << "target: full speed for " << *slowAfter << " bytes, then " << kSlowBytesPerSecond << " bytes/s"
            << Qt::endl;
        std::vector<double> times, gapsSeen;
        try {
            for (int round = 1; round <= rounds; ++round) {
                EventGaps gaps;
                times.push_back(timeEngine(parts, engineTarget, gaps, *slowAfter, window ? &*window : nullptr));
                gapsSeen.push_back(gaps.longestMilliseconds());
                out << QStringLiteral("round %1: engine %2 s, longest gap between event processing %3 ms%4")
                           .arg(round)
                           .arg(times.back(), 0, 'f', 3)
                           .arg(gapsSeen.back(), 0, 'f', 1)
                           .arg(gapDetails(gaps, window.has_value()))
                    << Qt::endl;
            }
        } catch (const corvane::Error &error) {
            out << "join failed: " << error.message() << Qt::endl;
            return 2;
        }
        const bool whole = isConcatenationOf(engineTarget, parts);
        out << "identical bytes: " << (whole ? "yes" : "NO") << Qt::endl;
        out << QStringLiteral("slowed target: engine %1 s (median of %2); longest gap between event processing: "
                              "median %3 ms, worst %4 ms")
                   .arg(median(times), 0, 'f', 3)
                   .arg(rounds)
                   .arg(median(gapsSeen), 0, 'f', 1)
                   .arg(*std::max_element(gapsSeen.begin(), gapsSeen.end()), 0, 'f', 1)
            << Qt::endl;
        return whole ? 0 : 1;
    }
    const QString catTarget = dir.filePath(QStringLiteral("cat.bin"));
    const QString commandTarget = dir.filePath(QStringLiteral("command.bin"));
    std::vector<double> commandTimes;
    double bestEngine = std::numeric_limits<double>::max();
    double bestCat = std::numeric_limits<double>::max();
    std::vector<double> engineTimes, catTimes, longestGaps;
    try {
        for (int round = 1; round <= rounds; ++round) {
            // Alternate which goes first, so neither always meets the other's writeback.
            const bool engineFirst = round % 2 == 1;
            double engine = 0, cat = 0;
            EventGaps gaps;
            if (engineFirst)
                engine = timeEngine(parts, engineTarget, gaps, -1, window ? &*window : nullptr);
            cat = timeCat(parts, catTarget);
            if (!engineFirst)
                engine = timeEngine(parts, engineTarget, gaps, -1, window ? &*window : nullptr);
            if (cat < 0) {
                out << "cat failed" << Qt::endl;
                return 2;
            }
            out << QStringLiteral("round %1: engine %2 s, cat %3 s, longest gap between event processing %4 ms%5")
                       .arg(round)
                       .arg(engine, 0, 'f', 3)
                       .arg(cat, 0, 'f', 3)
                       .arg(gaps.longestMilliseconds(), 0, 'f', 1)
                       .arg(gapDetails(gaps, window.has_value()))
                << Qt::endl;
            if (command) {
                commandTimes.push_back(timeCommand(*command, parts.first(), commandTarget));
                if (commandTimes.back() < 0) {
                    out << "the command failed: " << *command << Qt::endl;
                    return 2;
                }
                out << QStringLiteral("round %1: command %2 s").arg(round).arg(commandTimes.back(), 0, 'f', 3)
                    << Qt::endl;
            }
            engineTimes.push_back(engine);
            catTimes.push_back(cat);
            longestGaps.push_back(gaps.longestMilliseconds());
            bestEngine = std::min(bestEngine, engine);
            bestCat = std::min(bestCat, cat);
        }
    } catch (const corvane::Error &error) {
        out << "join failed: " << error.message() << Qt::endl;
        return 2;
    }

    const bool same = sameBytes(engineTarget, catTarget);
    out << "identical bytes: " << (same ? "yes" : "NO") << Qt::endl;
    out << QStringLiteral("longest gap between event processing while copying: median %1 ms, worst %2 ms")
               .arg(median(longestGaps), 0, 'f', 1)
               .arg(*std::max_element(longestGaps.begin(), longestGaps.end()), 0, 'f', 1)
        << Qt::endl;
    if (command) {
        const bool commandSame = sameBytes(engineTarget, commandTarget);
        out << "identical bytes (command): " << (commandSame ? "yes" : "NO") << Qt::endl;
        out << QStringLiteral("medians: command merge %1 s, engine %2 s, ratio command/engine %3")
                   .arg(median(commandTimes), 0, 'f', 3)
                   .arg(median(engineTimes), 0, 'f', 3)
                   .arg(median(commandTimes) / median(engineTimes), 0, 'f', 3)
            << Qt::endl;
        if (!commandSame)
            return 1;
    }
    out << QStringLiteral("medians: engine %1 s, cat %2 s, ratio engine/cat %3")
               .arg(median(engineTimes), 0, 'f', 3)
               .arg(median(catTimes), 0, 'f', 3)
               .arg(median(engineTimes) / median(catTimes), 0, 'f', 3)
        << Qt::endl;
    out << QStringLiteral("engine best: %1 s").arg(bestEngine, 0, 'f', 3) << Qt::endl;
    out << QStringLiteral("cat best: %1 s").arg(bestCat, 0, 'f', 3) << Qt::endl;
    out << QStringLiteral("ratio engine/cat: %1").arg(bestEngine / bestCat, 0, 'f', 3) << Qt::endl;
    return same ? 0 : 1;
}
