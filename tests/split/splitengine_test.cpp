#include "split/splitengine.h"

#include "platform/error.h"
#include "support/qt_printers.h"
#include "platform/progress.h"
#include "split/partsize.h"
#include "platform/system.h"
#include "support/engine_hosts.h"
#include "support/error_text.h"
#include "support/temp_files.h"

#include <QFile>
#include <gtest/gtest.h>
#include <functional>
#include <mutex>
#include <thread>
#include <random>

using namespace corvane;
using corvane::test::TempFolder;

namespace {

// A host that records what the engine asks of the window, in order.
class RecordingHost : public SplitHost, public PixelProgress {
public:
    explicit RecordingHost(PartNaming naming) : naming_(std::move(naming)) {}

    QStringList calls;
    QStringList listed;
    int namingReads = 0;
    int eventRounds = 0;
    bool abort = false;
    bool closing = false;
    CopySteps steps;
    // Runs while a part is copied, before the host waits for its end.
    std::function<void()> onWait;
    // The run's progress as the engine keeps it.
    const RunProgress *progress = nullptr;
    // Where the bar was drawn within its step: done of total.
    QStringList drawn;
    // Runs at each round of events (1 for the first part).
    std::function<void(int round)> onEvents;
    // Changes the naming inputs for a given read (1 for the first part).
    std::function<void(int read, PartNaming &naming)> onNaming;
    // The bar.
    int width = 200, step = -1, max = -1, pos = -1;
    bool shown = false;
    QList<int> positionsSeen;

    PixelProgress &progressBar() override { return *this; }
    PartNaming partNaming() override
    {
        PartNaming naming = naming_;
        ++namingReads;
        if (onNaming)
            onNaming(namingReads, naming);
        return naming;
    }
    void clearOutputList() override { calls << "clear list"; listed.clear(); }
    void listPartName(const QString &name) override { calls << "list"; listed << name; }
    void showBusyDialog() override { calls << "show dialog"; abort = false; }
    void closeBusyDialog() override { calls << "close dialog"; }
    void setMainWindowEnabled(bool enabled) override { calls << (enabled ? "enable window" : "disable window"); }
    void processEvents() override
    {
        calls << "events";
        if (onEvents)
            onEvents(++eventRounds);
    }
    bool abortRequested() override { return abort; }
    void plainMessage(const QString &text) override { calls << "message " + text; }
    // Answers to warnings, in order; an unscripted one is answered No.
    QList<bool> answers;
    bool warn(const QString &text, DefaultButton defaultButton) override
    {
        calls << QStringLiteral("warn (default %1) %2").arg(defaultButton == DefaultButton::Yes ? "Yes" : "No", text);
        return !answers.isEmpty() && answers.takeFirst();
    }
    void waitForCopy(CopyWorker &copy, const std::function<void(int64_t)> &shown) override
    {
        calls << "wait for copy";
        if (onWait)
            onWait();
        copy.wait();
        shown(copy.bytesDone());
    }
    CopySteps copySteps() override { return steps; }
    void takeHeldInput() override { calls << "take held input"; }
    void followProgress(const RunProgress &run) override { progress = &run; }
    bool closeRequested() override { return closing; }

    int widthInPixels() const override { return width; }
    void setStep(int s) override { step = s; }
    void setMaximum(int m) override { max = m; }
    void setPosition(int p) override { pos = p; }
    int position() const override { return pos; }
    int maximum() const override { return max; }
    void stepIt() override { pos = std::min(pos + step, max); positionsSeen << pos; }
    void setShown(bool s) override
    {
        if (shown && !s)
            calls << "hide bar";
        shown = s;
    }
    bool isShown() const override { return shown; }
    void drawWithinStep(int64_t done, int64_t total) override { drawn << QStringLiteral("%1/%2").arg(done).arg(total); }

private:
    PartNaming naming_;
};

struct Source {
    TempFolder dir;
    QString path;
    QByteArray bytes;
    explicit Source(qint64 size, const QString &name = "movie.avi")
        : path(dir.file(name)), bytes(test::patternBytes(size, unsigned(size) + 7))
    {
        test::writeAll(path, bytes);
    }
    PartNaming naming() const { return {path, dir.path(), dir.path()}; }
    QString part(int k) const { return partFileName(naming(), k); }
};

// `count` bytes of a file from `offset` (fewer at its end).
QByteArray bytesAt(const QString &path, int64_t offset, int64_t count)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return QByteArray("unreadable");
    return file.read(count);
}

// The message of the error that ends the split, empty when it ends normally.
QString splitError(const QString &sourcePath, int64_t partSize, SplitHost &host)
{
    try {
        splitFile(sourcePath, partSize, host);
        return QString();
    } catch (const Error &e) {
        return e.message();
    }
}

// The calls of a run up to part `parts` created and copied (the host waits
// for every part, an empty one too: the worker closes it).
QStringList partsRun(int parts)
{
    QStringList calls{"clear list", "show dialog", "disable window"};
    for (int k = 1; k <= parts; ++k)
        calls << "events" << "list" << "wait for copy";
    return calls;
}

const QStringList kNormalEnd{"take held input", "hide bar", "close dialog", "enable window"};
const QStringList kRestoredBeforeError{"clear list", "show dialog", "disable window", "take held input",
                                       "close dialog", "enable window"};

} // namespace

TEST(SplitEngine, WritesSizeDivPartPlusOnePartsThatConcatenateToTheSource)
{
    const int64_t P = 1000;
    const struct {
        int64_t size;
        QList<int64_t> partSizes;
    } cases[] = {
        {0, {0}},
        {1, {1}},
        {P - 1, {P - 1}},
        {P, {P, 0}},
        {2 * P, {P, P, 0}},
        {2 * P + 1, {P, P, 1}},
        {3 * P - 1, {P, P, P - 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        Source source(c.size);
        RecordingHost host(source.naming());
        splitFile(source.path, P, host);

        const int n = int(c.partSizes.size());
        EXPECT_EQ(host.calls, partsRun(n) + kNormalEnd);
        QStringList names;
        int64_t offset = 0;
        for (int k = 1; k <= n; ++k) {
            names << source.path + "_part_" + QString::number(k) + ".avi";
            EXPECT_EQ(test::readAll(names.last()), source.bytes.mid(offset, c.partSizes[k - 1])) << k;
            offset += c.partSizes[k - 1];
        }
        EXPECT_EQ(host.listed, names);
        EXPECT_FALSE(QFile::exists(source.part(n + 1)));
        // One step of width div n per part, from position 1.
        EXPECT_EQ(host.max, host.width);
        EXPECT_EQ(host.step, host.width / n);
        EXPECT_EQ(host.positionsSeen.size(), n);
        EXPECT_EQ(host.positionsSeen.last(), std::min(1 + n * (host.width / n), host.width));
        EXPECT_FALSE(host.shown);
    }
}

TEST(SplitEngine, MorePartsThanPixelsLeaveTheBarAtItsStart)
{
    Source source(50);
    RecordingHost host(source.naming());
    host.width = 20;
    splitFile(source.path, 1, host);
    EXPECT_EQ(host.listed.size(), 51);
    EXPECT_EQ(host.step, 0);
    EXPECT_EQ(host.positionsSeen.last(), 1);
}

TEST(SplitEngine, NamesAreBuiltAfreshForEveryPart)
{
    Source source(25);
    TempFolder other;
    RecordingHost host(source.naming());
    host.onNaming = [&](int read, PartNaming &naming) {
        if (read == 3) // the first read gives the extension; this is part 2
            naming.outputFolder = other.path();
    };
    splitFile(source.path, 10, host);
    EXPECT_EQ(host.listed, (QStringList{source.part(1), other.file("movie.avi_part_2.avi"), source.part(3)}));
    EXPECT_EQ(test::readAll(other.file("movie.avi_part_2.avi")), source.bytes.mid(10, 10));
}

TEST(SplitEngine, ACancelPendingAtTheFirstEventsLeavesNoPart)
{
    Source source(30);
    RecordingHost host(source.naming());
    host.onEvents = [&](int) { host.abort = true; };
    splitFile(source.path, 10, host);
    EXPECT_EQ(host.calls, partsRun(0) + QStringList({"events", "hide bar", "enable window", "close dialog",
                                                     "message Operation Aborted."}));
    EXPECT_TRUE(host.listed.isEmpty());
    EXPECT_FALSE(QFile::exists(source.part(1)));
}

TEST(SplitEngine, ACancelOrACloseRequestWhilePartKIsCopiedActsAtTheNextBoundaryWithPartKWhole)
{
    const QStringList restored{"hide bar", "enable window", "close dialog"};
    const struct {
        const char *what;
        bool byClose;
        QStringList end;
    } cases[] = {
        // What the split left is said after the message.
        {"cancel", false,
         restored + QStringList{"message Operation Aborted.",
                                "message Parts 1 to 2 of the 5 parts were written before the split stopped. The "
                                "rest of the file is in no part yet."}},
        // The window is closing: no further box.
        {"close", true, restored},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Source source(45);
        RecordingHost host(source.naming());
        host.steps.first = host.steps.smallest = host.steps.largest = 4;
        // Asked while part 2 is copied, read at the boundary before part 3.
        host.onWait = [&] {
            if (host.listed.size() == 2)
                (c.byClose ? host.closing : host.abort) = true;
        };
        splitFile(source.path, 10, host);
        EXPECT_EQ(host.listed, (QStringList{source.part(1), source.part(2)}));
        EXPECT_EQ(test::readAll(source.part(1)), source.bytes.mid(0, 10));
        EXPECT_EQ(test::readAll(source.part(2)), source.bytes.mid(10, 10));
        EXPECT_FALSE(QFile::exists(source.part(3)));
        EXPECT_EQ(host.calls.mid(host.calls.size() - c.end.size() - 2), (QStringList{"wait for copy", "events"} + c.end));
    }
}

TEST(SplitEngine, EachPartIsCopiedOnAWorkerWhileTheHostWaitsAndTheProgressFollowsTheBytes)
{
    Source source(2500);
    RecordingHost host(source.naming());
    host.steps.first = host.steps.smallest = host.steps.largest = 300;
    // Where each step of the worker ended, and how much the part held then.
    struct Step {
        int64_t done, partSize;
        bool onTheWorker;
    };
    std::mutex lock;
    QList<Step> steps;
    const std::thread::id engineThread = std::this_thread::get_id();
    host.steps.afterStep = [&](int64_t done) {
        const int64_t partSize = QFile(host.listed.last()).size();
        const std::lock_guard<std::mutex> guard(lock);
        steps.append({done, partSize, std::this_thread::get_id() != engineThread});
    };
    QStringList progressSeen;
    host.onWait = [&] {
        progressSeen << corvane::test::describeProgress(*host.progress);
    };
    splitFile(source.path, 1000, host);

    // Input is taken between parts only; the host waits while each copies.
    const QStringList boundary{"events", "list", "wait for copy"};
    EXPECT_EQ(host.calls, partsRun(0) + boundary + boundary + boundary + kNormalEnd);
    QList<int64_t> done, partSizes;
    for (const Step &step : steps) {
        done << step.done;
        partSizes << step.partSize;
        EXPECT_TRUE(step.onTheWorker);
    }
    // A step after every one but the last of each part, the part growing with them.
    EXPECT_EQ(done, (QList<int64_t>{300, 600, 900, 300, 600, 900, 300}));
    EXPECT_EQ(partSizes, done);
    EXPECT_EQ(progressSeen, (QStringList{"unit 1 of 3, 0 of 2500 bytes", "unit 2 of 3, 1000 of 2500 bytes",
                                         "unit 3 of 3, 2000 of 2500 bytes"}));
    // Each part's step is drawn from its start, with the bytes, to its end.
    EXPECT_EQ(host.drawn, (QStringList{"0/1", "1000/1000", "1000/1000", //
                                       "0/1", "1000/1000", "1000/1000", //
                                       "0/1", "500/500", "500/500"}));
    EXPECT_EQ(test::readAll(source.part(3)), source.bytes.mid(2000));
}

TEST(SplitEngine, APartThatCannotBeCreatedIsListedAndRestoresTheWindowBeforeTheError)
{
    Source source(25);
    RecordingHost host(source.naming());
    const QString missingFolder = source.dir.file("no") + source.dir.path().back() + "such";
    host.onNaming = [&](int read, PartNaming &naming) {
        if (read >= 3)
            naming.outputFolder = missingFolder;
    };
    const QString failedName = missingFolder + source.dir.path().back() + "movie.avi_part_2.avi";
    EXPECT_EQ(splitError(source.path, 10, host),
              "Cannot create file \"" + failedName + "\". " + test::missingFolderReason());
    EXPECT_EQ(host.listed, (QStringList{source.part(1), failedName}));
    EXPECT_EQ(test::readAll(source.part(1)), source.bytes.left(10));
    EXPECT_EQ(host.calls, partsRun(1) + (QStringList{"events", "list"}) + kNormalEnd);
}

TEST(SplitEngine, AMissingSourceRestoresTheWindowBeforeTheError)
{
    TempFolder dir;
    const QString missing = dir.file("gone.bin");
    RecordingHost host({missing, dir.path(), dir.path()});
    EXPECT_EQ(splitError(missing, 10, host),
              "Cannot open file \"" + missing + "\". " + test::missingFileReason());
    EXPECT_EQ(host.calls, kRestoredBeforeError);
}

TEST(SplitEngine, APartNamedOnADeviceIsRefusedAfterTheWindowIsRestored)
{
    if (kWindowsBuild)
        GTEST_SKIP() << "symbolic links to /dev devices are a POSIX case";
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    Source source(25);
    // The first part's name leads to a device: no file to write a part into.
    ASSERT_TRUE(QFile::link("/dev/full", source.part(1)));
    RecordingHost host(source.naming());
    EXPECT_EQ(splitError(source.path, 10, host),
              "Cannot create file \"" + source.part(1) + "\". It is a character device");
    EXPECT_EQ(host.calls, partsRun(0) + (QStringList{"events", "list"}) + kNormalEnd);
}

// Parts of an earlier, longer split of the same file would be found with the
// new ones: the split asks first (busy dialog out of the way, window
// enabled). No changes nothing; Yes deletes them once part 1 is created.
TEST(SplitEngine, EarlierPartsAboveTheNewSetAreDeletedOnlyOnTheUsersWord)
{
    const QString question = "warn (default Yes) The folder \"%1\" holds 2 parts of an earlier split of "
                             "\"movie.avi\", numbered above the 2 parts this split makes (3 to 5). Left there, they "
                             "would be joined with the new parts. Delete them?";
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        Source source(15);
        test::writeAll(source.part(1), QByteArray(100, 'x'));
        test::writeAll(source.part(2), QByteArray(100, 'y'));
        test::writeAll(source.part(3), "old");
        test::writeAll(source.part(5), "older");
        test::writeAll(source.path + "_part_04.avi", "not a name a split writes");
        RecordingHost host(source.naming());
        host.answers = {yes};
        // Created and still empty, part 1 meets the earlier parts deleted.
        bool deletedWithPartOne = false;
        host.onWait = [&] {
            if (host.listed.size() == 1)
                deletedWithPartOne = !QFile::exists(source.part(3)) && !QFile::exists(source.part(5));
        };
        splitFile(source.path, 10, host);
        const QStringList asked{"clear list", "show dialog", "disable window", "close dialog", "enable window",
                                question.arg(source.dir.path())};
        if (!yes) {
            EXPECT_EQ(host.calls, asked);
            EXPECT_EQ(test::readAll(source.part(1)), QByteArray(100, 'x'));
            EXPECT_EQ(test::readAll(source.part(3)), "old");
            EXPECT_EQ(test::readAll(source.part(5)), "older");
            continue;
        }
        EXPECT_EQ(host.calls, asked + QStringList({"show dialog", "disable window"}) + partsRun(2).mid(3) + kNormalEnd);
        EXPECT_TRUE(deletedWithPartOne);
        EXPECT_EQ(test::readAll(source.part(1)), source.bytes.left(10));
        EXPECT_EQ(test::readAll(source.part(2)), source.bytes.mid(10));
        EXPECT_FALSE(QFile::exists(source.part(3)));
        EXPECT_FALSE(QFile::exists(source.part(5)));
        EXPECT_EQ(test::readAll(source.path + "_part_04.avi"), "not a name a split writes");
    }
}

// Parts of the same numbers are replaced; a split stopped part way says which
// parts it left beside those of the earlier split.
TEST(SplitEngine, ACancelledSplitOverAnEarlierOneSaysWhichPartsAreLeftFromIt)
{
    Source source(45);
    for (int k = 1; k <= 5; ++k)
        test::writeAll(source.part(k), QByteArray(10, char('0' + k)));
    RecordingHost host(source.naming());
    host.onWait = [&] {
        if (host.listed.size() == 2)
            host.abort = true;
    };
    splitFile(source.path, 10, host);
    EXPECT_EQ(host.calls.mid(host.calls.size() - 2),
              (QStringList{"message Operation Aborted.",
                           "message Parts 1 to 2 of the 5 parts were written before the split stopped. Parts 3 to 5 "
                           "beside them are left from an earlier split: together they are not one file."}));
    EXPECT_EQ(test::readAll(source.part(2)), source.bytes.mid(10, 10));
    EXPECT_EQ(test::readAll(source.part(3)), QByteArray(10, '3'));
}

TEST(SplitEngine, RefusesAPartSizeOutsideTheLimitBeforeTouchingAnything)
{
    Source source(10);
    for (int64_t size : {int64_t(0), int64_t(-1), kMaxPartSize + 1}) {
        RecordingHost host(source.naming());
        EXPECT_EQ(splitError(source.path, size, host), partSizeLimitMessage());
        EXPECT_TRUE(host.calls.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(source.part(1)));
}

TEST(SplitEngine, RefusesASplitOfTooManyPartsAndRestoresTheWindow)
{
    TempFolder dir;
    const QString path = dir.file("big.bin");
    {
        QFile sparse(path);
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        ASSERT_TRUE(sparse.resize(kMaxPartCount)); // 2147483647 bytes in 1-byte parts: one part too many
    }
    RecordingHost host({path, dir.path(), dir.path()});
    EXPECT_EQ(splitError(path, 1, host), partCountLimitMessage());
    EXPECT_EQ(host.calls, kRestoredBeforeError);
    EXPECT_FALSE(QFile::exists(path + "_part_1.bin"));
}

TEST(SplitEngine, SplitsASourceLargerThan4GiBAndThePartsMergeBackIntoIt)
{
    // A sparse source of 4 GiB + 3 bytes with marks around each part boundary
    // and past 4 GiB; parts of the largest size make P, P and 5 bytes.
    TempFolder dir;
    const QString path = dir.file("huge.img");
    const int64_t size = (int64_t(4) << 30) + 3;
    const int64_t P = kMaxPartSize;
    const QList<int64_t> marks{0, P - 1, P, 2 * P - 1, 2 * P, int64_t(4) << 30, size - 1};
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(size));
        for (int i = 0; i < marks.size(); ++i) {
            ASSERT_TRUE(f.seek(marks[i]));
            ASSERT_EQ(f.write(QByteArray(1, char('A' + i))), 1);
        }
    }
    RecordingHost host({path, dir.path(), dir.path()});
    splitFile(path, P, host);

    const QStringList parts{path + "_part_1.img", path + "_part_2.img", path + "_part_3.img"};
    EXPECT_EQ(host.listed, parts);
    EXPECT_EQ(QFile(parts[0]).size(), P);
    EXPECT_EQ(QFile(parts[1]).size(), P);
    EXPECT_EQ(QFile(parts[2]).size(), 5);
    for (int i = 0; i < marks.size(); ++i) {
        const int64_t k = marks[i] / P;
        QFile part(parts[int(k)]);
        ASSERT_TRUE(part.open(QIODevice::ReadOnly));
        ASSERT_TRUE(part.seek(marks[i] - k * P));
        EXPECT_EQ(part.read(1), QByteArray(1, char('A' + i))) << "mark at " << marks[i];
    }
    // A byte between the marks is still a zero.
    QFile second(parts[1]);
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    ASSERT_TRUE(second.seek(12345));
    EXPECT_EQ(second.read(1), QByteArray(1, '\0'));

    // Merged back, the parts give the source: its size, and the same bytes
    // around every mark and at random places in between.
    const QString merged = dir.file("merged.img");
    test::PlainJoinHost joinHost;
    joinHost.dialogService.answer(Answer::Yes);
    test::PlainBar bar;
    joinFiles(parts, merged, bar, joinHost, JoinPage::AutoMerge);
    for (const QString &part : parts)
        QFile::remove(part);
    ASSERT_EQ(QFile(merged).size(), size);
    QList<int64_t> places = marks;
    std::mt19937_64 random(4);
    for (int i = 0; i < 32; ++i)
        places << std::uniform_int_distribution<int64_t>(0, size - 1)(random);
    for (int64_t place : places) {
        const int64_t from = std::max<int64_t>(0, place - 32768);
        EXPECT_EQ(bytesAt(merged, from, 65536), bytesAt(path, from, 65536)) << "at " << place;
    }
}
