// Ctrl+C (SIGINT) and SIGTERM while a command runs. The program here is the
// command line built on the fault-hook streams, its writes slowed to 2 MiB/s
// so that a run lasts long enough to be interrupted midway.
#include "program_fixture.h"
#include "platform/system.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

using corvane::test::readAll;

namespace {

constexpr int64_t kMiB = 1 << 20;

// Holds the running program as a member, so that a test can watch its files and signal it, and
// TearDown can end it.
struct Interrupt : corvane::test::ProgramTest {
    QProcess process;

    void SetUp() override
    {
        if (corvane::kWindowsBuild)
            GTEST_SKIP() << "a console's Ctrl+C cannot be sent to a program under wine from here";
    }
    // An assertion that fails midway leaves the test with the program still running. It is ended
    // here, before its folder is removed.
    void TearDown() override
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    // Starts a command of the slowed program.
    void start(const QStringList &arguments)
    {
        QProcessEnvironment environment = corvane::test::headlessEnvironment();
        // At this speed 4 MiB take about two seconds, long enough for the 10 ms polling below to
        // catch the program midway.
        environment.insert("CORVANE_TEST_WRITE_BYTES_PER_SECOND", QString::number(2 * kMiB));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(dir.path());
        process.start(QStringLiteral(CORVANE_SLOWED_PROGRAM), arguments);
        // A failed assertion leaves this function, not the test that called it. The waits below
        // then return false at once because no program is running.
        ASSERT_TRUE(process.waitForStarted(60000));
    }
    // Waits until the file holds at least `bytes` bytes.
    bool waitForFile(const QString &name, int64_t bytes = 0)
    {
        QElapsedTimer clock;
        clock.start();
        // The wait also ends when the program does. One that finished or failed too early is
        // reported at once, not after a minute.
        while (clock.elapsed() < 60000 && process.state() == QProcess::Running) {
            // Made anew in each round, because a QFileInfo remembers what it has read.
            const QFileInfo info(dir.file(name));
            if (info.exists() && info.size() >= bytes)
                return true;
            QThread::msleep(10);
        }
        return false;
    }
    // Waits until a join's file, written under a temporary name beside its
    // target until it is whole, holds at least `bytes` bytes.
    bool waitForJoinedBytes(int64_t bytes)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000 && process.state() == QProcess::Running) {
            // Hidden files are included, so that a temporary name beginning with a dot is found
            // too.
            for (const QFileInfo &info : QDir(dir.path()).entryInfoList({"*.tmp"}, QDir::Files | QDir::Hidden))
                if (info.size() >= bytes)
                    return true;
            QThread::msleep(10);
        }
        return false;
    }
    // Files the join left under its temporary name.
    QStringList temporaryFiles() { return QDir(dir.path()).entryList({"*.tmp"}, QDir::Files | QDir::Hidden); }
    // Takes the signal's name without "SIG". The kill program is used because QProcess itself can
    // send SIGTERM and SIGKILL but not SIGINT.
    void signal(const char *name)
    {
        ASSERT_EQ(QProcess::execute("kill", {QStringLiteral("-") + name, QString::number(process.processId())}), 0);
    }
    int exitCode()
    {
        EXPECT_TRUE(process.waitForFinished(60000));
        // The program has to catch the signal and exit by itself; if the signal ended it, this
        // would be a crash exit.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        return process.exitCode();
    }
    QStringList partsOnDisk(const QString &prefix)
    {
        // Sorted as text, part 10 comes before part 2, so a test that needs the parts in order has
        // to go by their numbers.
        return QDir(dir.path()).entryList({prefix + "_part_*"}, QDir::Files, QDir::Name);
    }
};

} // namespace

TEST_F(Interrupt, CtrlCStopsASplitAfterThePartBeingWrittenAndWritesNoChecksumFile)
{
    // Sixteen parts of 256 KiB hold the whole source, at about an eighth of a second each.
    const QByteArray source = corvane::test::patternBytes(4 * kMiB);
    dir.write("big.bin", source);
    start({"split", "--size", "256KB", "--checksum", "big.bin"});
    // Once the third part has a byte, two parts are complete and most of the split is still to
    // come.
    ASSERT_TRUE(waitForFile("big.bin_part_3.bin", 1));
    signal("INT");
    // 130 is 128 + 2, what shells report for a program ended by SIGINT.
    EXPECT_EQ(exitCode(), 130);
    const QByteArray err = process.readAllStandardError();
    EXPECT_TRUE(err.contains("corvane: Operation Aborted.\n")) << err.toStdString();
    EXPECT_TRUE(err.endsWith("before the split stopped. The rest of the file is in no part yet.\n"))
        << err.toStdString();

    // Every part on disk is whole, and they are the source's first bytes.
    const QStringList parts = partsOnDisk("big.bin");
    // The third part was being written when the signal came and has to be finished, so at least
    // three remain. Sixteen would mean that the split was not stopped in time for the test to show
    // anything.
    ASSERT_GE(parts.size(), 3);
    ASSERT_LT(parts.size(), 16);
    QByteArray joined;
    QByteArray listed;
    for (int k = 1; k <= parts.size(); ++k) {
        const QString name = QStringLiteral("big.bin_part_%1.bin").arg(k);
        // Going by number shows that there is no gap in the parts.
        ASSERT_TRUE(parts.contains(name)) << name.toStdString();
        const QByteArray part = readAll(dir.file(name));
        EXPECT_EQ(part.size(), 256 * 1024) << name.toStdString();
        joined += part;
        listed += QDir::toNativeSeparators(dir.file(name)).toUtf8() + '\n';
    }
    EXPECT_EQ(joined, source.left(joined.size()));
    EXPECT_EQ(process.readAllStandardOutput(), listed) << "the parts listed are the parts on disk";
    // A checksum file would vouch for a complete set, so none is written even though it was asked
    // for.
    EXPECT_FALSE(QFileInfo::exists(dir.file("big.bin.sha256")));
}

TEST_F(Interrupt, ASecondCtrlCStopsASplitAtOnceAndRemovesTheUnfinishedPart)
{
    dir.write("big.bin", corvane::test::patternBytes(8 * kMiB));
    start({"split", "--size", "4MB", "big.bin"});
    // More than 1 MiB of the first part is there, so about a second and a half of writing it
    // remains.
    ASSERT_TRUE(waitForFile("big.bin_part_1.bin", kMiB + 1));
    signal("INT");
    // The first request is answered while the part is written.
    QThread::msleep(300);
    signal("INT");
    EXPECT_EQ(exitCode(), 130);
    // The unfinished part was the first one, so no part at all may be left.
    EXPECT_EQ(partsOnDisk("big.bin"), QStringList());
    EXPECT_TRUE(process.readAllStandardError().contains("Stopping after the current part"));
}

TEST_F(Interrupt, CtrlCStopsAMergeAndRemovesItsUnfinishedTargetWithThePartsUntouched)
{
    QList<QByteArray> parts;
    for (int k = 1; k <= 4; ++k) {
        parts << corvane::test::patternBytes(kMiB, k);
        dir.write(QStringLiteral("set.bin_part_%1.bin").arg(k), parts.last());
    }
    start({"merge", "set.bin_part_1.bin"});
    // From the first byte on there is a temporary file to clean up, which is the case to be
    // tested.
    ASSERT_TRUE(waitForJoinedBytes(1));
    signal("INT");
    EXPECT_EQ(exitCode(), 130);
    // The target's name is given to a complete file only, so after the stop neither it nor the
    // temporary file may exist.
    EXPECT_FALSE(QFileInfo::exists(dir.file("set.bin")));
    EXPECT_EQ(temporaryFiles(), QStringList());
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(readAll(dir.file(QStringLiteral("set.bin_part_%1.bin").arg(k))), parts.at(k - 1));
}

TEST_F(Interrupt, TheSystemsRequestToEndStopsAJoinLikeCtrlC)
{
    dir.write("a.bin", corvane::test::patternBytes(3 * kMiB, 1));
    dir.write("b.bin", corvane::test::patternBytes(3 * kMiB, 2));
    start({"join", "--output", "joined.bin", "a.bin", "b.bin"});
    ASSERT_TRUE(waitForJoinedBytes(1));
    signal("TERM");
    // The same status as for Ctrl+C, not the 143 (128 + 15) that a shell reports for a program
    // ended by SIGTERM.
    EXPECT_EQ(exitCode(), 130);
    EXPECT_FALSE(QFileInfo::exists(dir.file("joined.bin")));
    EXPECT_EQ(temporaryFiles(), QStringList());
    // The pattern is the same for the same arguments, so the source can be compared with a fresh
    // copy.
    EXPECT_EQ(readAll(dir.file("a.bin")), corvane::test::patternBytes(3 * kMiB, 1));
}

TEST_F(Interrupt, TheProgressLineIsDrawnOnATerminalOnly)
{
    dir.write("big.bin", corvane::test::patternBytes(2 * kMiB));
    start({"split", "--size", "1MB", "big.bin"});
    EXPECT_EQ(exitCode(), 0);
    // QProcess reads standard error through a pipe, so nothing may be drawn there, although the
    // run lasts about a second.
    const QByteArray piped = process.readAllStandardError();
    EXPECT_TRUE(piped.isEmpty()) << piped.toStdString();

    // script(1) gives the program a terminal.
    const QString script = QStandardPaths::findExecutable("script");
    if (script.isEmpty())
        GTEST_SKIP() << "no script(1) to give the program a terminal";
    QFile::remove(dir.file("big.bin_part_1.bin"));
    // script hands this text to a shell, so the program's path is quoted in case it has spaces.
    const QString command = QStringLiteral("'%1' split --size 1MB big.bin").arg(QStringLiteral(CORVANE_SLOWED_PROGRAM));
    // This run does not go through start(), so the slowed speed has to be set again.
    QProcessEnvironment environment = corvane::test::headlessEnvironment();
    environment.insert("CORVANE_TEST_WRITE_BYTES_PER_SECOND", QString::number(2 * kMiB));
    const corvane::test::ProgramResult r =
        corvane::test::runProgram(script, {"-qec", command, "/dev/null"}, dir.path(), environment);
    EXPECT_EQ(r.exitCode, 0);
    // On a terminal both outputs arrive together, so the progress line is looked for in r.out. The
    // "\r" takes it back to the start of the line to be drawn over, and the two bytes are a middle
    // dot in UTF-8. The third part is the one after the two full ones.
    EXPECT_TRUE(r.out.contains("\rPart 1 of 3 \xc2\xb7 ")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("\rPart 2 of 3 \xc2\xb7 ")) << r.out.toStdString();
}
