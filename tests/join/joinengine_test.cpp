#include "join/joinengine.h"
#include "join/joinpreflight.h"
#include "join/setcheck.h"
#include "platform/volume.h"
#include "support/engine_hosts.h"
#include "support/error_text.h"
#include "platform/error.h"
#include "platform/filestream.h"
#include "platform/sha256.h"
#include "support/scripted_dialogs.h"
#include "support/temp_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#endif

using corvane::Answer;
using corvane::JoinPage;
using corvane::MessageForm;
using corvane::test::ScriptedDialogs;
using corvane::test::TempFolder;

namespace {

// A bar that writes every call into the shared log.
class LoggingBar : public corvane::PixelProgress {
public:
    LoggingBar(QStringList &log, int width) : log_(log), width_(width) {}
    int widthInPixels() const override { return width_; }
    void setStep(int step) override { step_ = step; log_ << QStringLiteral("step=%1").arg(step); }
    void setMaximum(int maximum) override { maximum_ = maximum; log_ << QStringLiteral("maximum=%1").arg(maximum); }
    void setPosition(int position) override { position_ = position; log_ << QStringLiteral("position=%1").arg(position); }
    int position() const override { return position_; }
    int maximum() const override { return maximum_; }
    void stepIt() override { position_ += step_; log_ << QStringLiteral("stepIt->%1").arg(position_); }
    void setShown(bool shown) override { shown_ = shown; log_ << (shown ? "shown" : "hidden"); }
    bool isShown() const override { return shown_; }
    void drawWithinStep(int64_t done, int64_t total) override
    {
        if (logDraws)
            log_ << QStringLiteral("draw %1/%2").arg(done).arg(total);
    }

    QList<int> positionsWhileLocked; // the position each time drawing is locked
    bool logDraws = false;

private:
    QStringList &log_;
    int width_;
    int step_ = 0, maximum_ = 0, position_ = 0;
    bool shown_ = false;
};

// A window stand-in that logs what the engine does to it. Each refresh notes
// what the target path holds at that moment.
class LoggingHost : public corvane::JoinHost {
public:
    LoggingHost(QStringList &log, LoggingBar &bar, QString target)
        : log_(log), bar_(bar), target_(std::move(target)) {}

    ScriptedDialogs dialogService;
    bool closing = false;
    // Runs while a source is copied, before the host waits for its end.
    std::function<void()> onWait;
    std::function<void()> onRefresh;
    const corvane::RunProgress *progress = nullptr;

    corvane::DialogService &dialogs() override { return dialogService; }
    void setControlsEnabled(bool enabled) override { log_ << (enabled ? "enable" : "disable"); }
    void refreshWindow() override
    {
        log_ << (QFileInfo(target_).isFile()
                     ? QStringLiteral("refresh(target \"%1\")").arg(QString::fromLatin1(corvane::test::readAll(target_)))
                     : QStringLiteral("refresh(no target)"));
        if (onRefresh)
            onRefresh();
    }
    void lockWindowUpdates() override
    {
        log_ << "lock";
        bar_.positionsWhileLocked << bar_.position();
    }
    void unlockWindowUpdates() override { log_ << QStringLiteral("unlock"); }
    void waitForCopy(corvane::CopyWorker &copy, const std::function<void(int64_t)> &shown) override
    {
        log_ << QStringLiteral("wait for copy");
        if (onWait)
            onWait();
        copy.wait();
        shown(copy.bytesDone());
    }
    void takeHeldInput() override { log_ << QStringLiteral("take held input"); }
    void runWritten() override { ++written; }
    void runMismatched(const QString &) override { ++mismatched; }
    int written = 0;
    int mismatched = 0;
    void followProgress(const corvane::RunProgress &run) override { progress = &run; }
    bool closeRequested() override { return closing; }

private:
    QStringList &log_;
    LoggingBar &bar_;
    QString target_;
};

struct Engine : ::testing::Test {
    TempFolder dir;
    QStringList log;
    LoggingBar bar{log, 100};
    QString target = dir.file("joined.bin");
    LoggingHost host{log, bar, target};

    QStringList abcEmptyDe()
    {
        return {dir.write("a.txt", "abc"), dir.write("empty.txt", ""), dir.write("de.txt", "de")};
    }
    // Joins abc, an empty file and de over an old target of the same size,
    // answering Yes twice unless the case scripted its answers.
    void joinAbcEmptyDeOverOldTarget(JoinPage page)
    {
        corvane::test::writeAll(target, "old!!");
        if (host.dialogService.scriptUsedUp()) {
            host.dialogService.answer(Answer::Yes);
            host.dialogService.answer(Answer::Yes);
        }
        corvane::joinFiles(abcEmptyDe(), target, bar, host, page);
        EXPECT_EQ(corvane::test::readAll(target), "abcde");
    }
    QStringList folderEntries() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QString errorOf(const QStringList &sources, const QString &to, JoinPage page)
    {
        try {
            corvane::joinFiles(sources, to, bar, host, page);
        } catch (const corvane::Error &e) {
            return e.message();
        }
        return QString();
    }
};

} // namespace

TEST(JoinTexts, ConfirmationOverwriteAndDoneTextsAreExact)
{
    const QString target = QStringLiteral("/data/movie.avi");
    EXPECT_EQ(corvane::joinConfirmationText(target),
              "All files will be joined and saved into the following file: \r\n\r\n/data/movie.avi\r\n\r\n"
              "Do you really want to proceed?\r\n");
    EXPECT_EQ(corvane::joinOverwriteText(target),
              "Your Target File Already Exists: \r\n\r\n/data/movie.avi\r\n\r\nIf you click \"Yes\", the current "
              "file content will be lost. Do you really want to replace existing file?\r\n");
    EXPECT_EQ(corvane::joinDoneText(target), "Target File Created: /data/movie.avi");
}

// The old target stays as it was while the sources are joined beside it.
TEST_F(Engine, AutoMergeOrderDisablesAndRefreshesAndKeepsTheOldTargetUntilTheEnd)
{
    joinAbcEmptyDeOverOldTarget(JoinPage::AutoMerge);
    const QStringList expected = {
        "disable", "refresh(target \"old!!\")", "step=33", "position=1", "maximum=100", "shown",
        "stepIt->34", "refresh(target \"old!!\")", "lock", "wait for copy", "unlock",
        "stepIt->67", "refresh(target \"old!!\")", "lock", "unlock",
        "stepIt->100", "refresh(target \"old!!\")", "lock", "wait for copy", "unlock",
        "hidden", "take held input", "enable"};
    EXPECT_EQ(log, expected);
    ASSERT_EQ(host.dialogService.messages.size(), 3u);
    EXPECT_EQ(host.dialogService.messages[0].form, MessageForm::Confirmation);
    EXPECT_EQ(host.dialogService.messages[0].text, corvane::joinConfirmationText(target));
    EXPECT_EQ(host.dialogService.messages[1].form, MessageForm::Warning);
    EXPECT_EQ(host.dialogService.messages[1].text, corvane::joinOverwriteText(target));
    EXPECT_EQ(host.dialogService.messages[2].form, MessageForm::Plain);
    EXPECT_EQ(host.dialogService.messages[2].text, "Target File Created: " + target);
}

TEST_F(Engine, JoinAnyOrderReplacesTheOldTargetAtTheEndAndFillsTheBarAfterTheLastSource)
{
    joinAbcEmptyDeOverOldTarget(JoinPage::JoinAny);
    const QStringList expected = {
        "step=33", "maximum=100", "position=1", "shown", "disable", "refresh(target \"old!!\")",
        "stepIt->34", "refresh(target \"old!!\")", "lock", "wait for copy", "unlock",
        "stepIt->67", "refresh(target \"old!!\")", "lock", "unlock",
        "stepIt->100", "refresh(target \"old!!\")", "lock", "wait for copy", "unlock",
        "position=100", "refresh(target \"abcde\")", "enable", "hidden", "refresh(target \"abcde\")"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(host.dialogService.messageTexts().last(), "Target File Created: " + target);
}

TEST_F(Engine, FourSourcesOnA694PixelBarAreCopiedAtTheirPositions)
{
    LoggingBar wide(log, 694);
    LoggingHost wideHost(log, wide, target);
    QStringList sources;
    for (int i = 0; i < 4; ++i)
        sources << dir.write(QStringLiteral("s%1").arg(i), QByteArray(i + 1, 'x'));
    wideHost.dialogService.answer(Answer::Yes);
    corvane::joinFiles(sources, target, wide, wideHost, JoinPage::AutoMerge);
    EXPECT_TRUE(log.contains("step=173"));
    EXPECT_EQ(wide.positionsWhileLocked, QList<int>({174, 347, 520, 693}));
    EXPECT_EQ(QFileInfo(target).size(), 1 + 2 + 3 + 4);
}

TEST_F(Engine, EachSourceIsCopiedOnAWorkerInsideTheLockWhileTheHostWaitsAndTheProgressFollowsTheBytes)
{
    bar.logDraws = true;
    QStringList progressSeen;
    host.onWait = [&] {
        progressSeen << corvane::test::describeProgress(*host.progress);
    };
    host.dialogService.answer(Answer::Yes);
    corvane::joinFiles({dir.write("a.txt", "abcde"), dir.write("b.txt", "fgh")}, target, bar, host,
                       JoinPage::AutoMerge);
    EXPECT_EQ(corvane::test::readAll(target), "abcdefgh");
    // Only the refreshes between sources and the end take the user's input;
    // while a source is copied the host waits, the bar drawn with the bytes.
    // The target's name is held by an empty file until the joined one
    // replaces it.
    const QStringList expected = {
        "disable", "refresh(no target)", "step=50", "position=1", "maximum=100", "shown",
        "stepIt->51", "draw 0/1", "refresh(target \"\")", "lock", "wait for copy", "draw 5/5", "draw 5/5", "unlock",
        "stepIt->101", "draw 0/1", "refresh(target \"\")", "lock", "wait for copy", "draw 3/3", "draw 3/3", "unlock",
        "hidden", "take held input", "enable"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(progressSeen, (QStringList{"unit 1 of 2, 0 of 8 bytes", "unit 2 of 2, 5 of 8 bytes"}));
}

TEST_F(Engine, ACloseRequestLetsTheJoinRunToItsEndWithoutTheFinalMessage)
{
    host.onWait = [&] { host.closing = true; };
    for (JoinPage page : {JoinPage::AutoMerge, JoinPage::JoinAny}) {
        host.closing = false;
        host.dialogService.clear();
        host.dialogService.answer(Answer::Yes);
        if (QFileInfo::exists(target))
            host.dialogService.answer(Answer::Yes);
        corvane::joinFiles({dir.write("a.txt", "abcde"), dir.write("b.txt", "fgh")}, target, bar, host, page);
        EXPECT_EQ(corvane::test::readAll(target), "abcdefgh");
        EXPECT_TRUE(host.closing);
        for (const QString &text : host.dialogService.messageTexts())
            EXPECT_FALSE(text.startsWith("Target File Created")) << text.toStdString();
    }
}

TEST_F(Engine, MoreSourcesThanPixelsStepByZero)
{
    LoggingBar narrow(log, 2);
    LoggingHost narrowHost(log, narrow, target);
    narrowHost.dialogService.answer(Answer::Yes);
    corvane::joinFiles(abcEmptyDe(), target, narrow, narrowHost, JoinPage::JoinAny);
    EXPECT_EQ(narrow.positionsWhileLocked, QList<int>({1, 1, 1}));
    EXPECT_TRUE(log.contains("position=2")); // set to its maximum after the last source
}

TEST_F(Engine, SourcesLargerThanOneBufferAreJoinedWhole)
{
    const QByteArray first = corvane::test::patternBytes(3 * corvane::kCopyBufferSize + 7, 1);
    const QByteArray second = corvane::test::patternBytes(corvane::kCopyBufferSize, 2);
    host.dialogService.answer(Answer::Yes);
    corvane::joinFiles({dir.write("1.bin", first), dir.write("2.bin", second)}, target, bar, host,
                       JoinPage::JoinAny);
    EXPECT_EQ(corvane::test::readAll(target), first + second);
}

TEST_F(Engine, NoToEitherQuestionChangesNothing)
{
    for (JoinPage page : {JoinPage::AutoMerge, JoinPage::JoinAny}) {
        for (const QList<Answer> &answers : {QList<Answer>{Answer::No}, QList<Answer>{Answer::Yes, Answer::No}}) {
            corvane::test::writeAll(target, "old");
            host.dialogService.clear();
            for (Answer a : answers)
                host.dialogService.answer(a);
            log.clear();
            corvane::joinFiles(abcEmptyDe(), target, bar, host, page);
            EXPECT_EQ(corvane::test::readAll(target), "old");
            EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
            EXPECT_EQ(host.dialogService.messages.size(), static_cast<size_t>(answers.size()));
        }
    }
}

// Every source is opened before anything is created: a missing one ends the
// run with its open failure, the old target as it was and nothing locked.
TEST_F(Engine, ASourceThatCannotBeOpenedIsRefusedBeforeAnythingIsCreated)
{
    const QString missing = dir.file("missing.bin");
    const QStringList sources{dir.write("a.txt", "abc"), missing, dir.write("c.txt", "c")};
    corvane::test::writeAll(target, "the old target");
    const QStringList files = folderEntries();
    for (JoinPage page : {JoinPage::AutoMerge, JoinPage::JoinAny}) {
        host.dialogService.answer(Answer::Yes);
        host.dialogService.answer(Answer::Yes);
        log.clear();
        EXPECT_EQ(errorOf(sources, target, page),
                  "Cannot open file \"" + missing + "\". " + corvane::test::missingFileReason());
        EXPECT_EQ(corvane::test::readAll(target), "the old target");
        EXPECT_EQ(folderEntries(), files);
        EXPECT_EQ(log.count("lock"), 0) << log.join(", ").toStdString();
        EXPECT_EQ(log.mid(log.size() - 3), QStringList({"hidden", "take held input", "enable"})) << log.join(", ").toStdString();
    }
}

// The sources are held open from the check before the run to their copy: one
// that another program removes meanwhile is still joined whole (on Windows
// the removal is refused).
TEST_F(Engine, ASourceRemovedDuringTheRunIsStillJoinedWhole)
{
    const QString removed = dir.file("c.txt");
    host.onWait = [&] { QFile::remove(removed); };
    for (JoinPage page : {JoinPage::AutoMerge, JoinPage::JoinAny}) {
        corvane::test::writeAll(removed, "cd");
        QFile::remove(target);
        host.dialogService.clear();
        host.dialogService.answer(Answer::Yes);
        EXPECT_EQ(errorOf({dir.write("a.txt", "ab"), removed}, target, page), QString());
        EXPECT_EQ(corvane::test::readAll(target), "abcd");
        EXPECT_EQ(host.dialogService.messageTexts().last(), "Target File Created: " + target);
    }
}

#ifndef _WIN32
// A set of more sources than the process may hold open at once is joined
// too: each is checked before the run and opened again at its turn.
TEST_F(Engine, ASetOfMoreSourcesThanMayBeOpenAtOnceIsJoinedWhole)
{
    struct rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    limit.rlim_cur = limit.rlim_max = 512;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    QStringList sources;
    QByteArray expected;
    for (int k = 0; k < 600; ++k) {
        const QByteArray bytes = QByteArray::number(k) + ',';
        sources << dir.write(QStringLiteral("s%1.txt").arg(k), bytes);
        expected += bytes;
    }
    host.dialogService.answer(Answer::Yes);
    EXPECT_EQ(errorOf(sources, target, JoinPage::JoinAny), QString());
    EXPECT_EQ(corvane::test::readAll(target), expected);
}
#endif

// The joined file takes the target's name only once it is whole: when that
// last step fails (a folder now stands there), the run ends with the create
// failure, the page usable and no temporary file left.
TEST_F(Engine, ARenameThatFailsLeavesNoTemporaryFile)
{
    corvane::test::writeAll(target, "old!!");
    host.onWait = [&] {
        QFile::remove(target);
        QDir().mkdir(target);
    };
    host.dialogService.answer(Answer::Yes);
    host.dialogService.answer(Answer::Yes);
    const QString error = errorOf(abcEmptyDe(), target, JoinPage::AutoMerge);
    EXPECT_TRUE(error.startsWith("Cannot create file \"" + target + "\". ")) << error.toStdString();
    EXPECT_TRUE(QFileInfo(target).isDir());
    EXPECT_EQ(folderEntries(), QStringList({"a.txt", "de.txt", "empty.txt", "joined.bin"}));
    EXPECT_EQ(log.mid(log.size() - 3), QStringList({"hidden", "take held input", "enable"}));
}

TEST_F(Engine, ATargetThatIsAFolderDrawsNoWarningAndCannotBeCreated)
{
    const QString folder = dir.file("out.dir");
    ASSERT_TRUE(QDir().mkpath(folder));
    host.dialogService.answer(Answer::Yes);
    const QString error = errorOf(abcEmptyDe(), folder, JoinPage::JoinAny);
    EXPECT_TRUE(error.startsWith("Cannot create file \"" + folder + "\". ")) << error.toStdString();
    ASSERT_EQ(host.dialogService.messages.size(), 1u);
    EXPECT_EQ(host.dialogService.messages[0].form, MessageForm::Confirmation);
    EXPECT_FALSE(log.contains("lock"));
    EXPECT_EQ(log.mid(log.size() - 3), QStringList({"hidden", "take held input", "enable"}));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// Where the target's disk cannot hold the joined file beside the old one
// (kept until the joined file is whole) but could without it, the old order
// is offered: Yes deletes the old file first, No (the default) keeps it.
TEST_F(Engine, WithNoRoomForBothTheOldFileIsDeletedFirstOnlyOnTheUsersWord)
{
    const corvane::VolumeFactsOverride tightDisk([](const QString &) {
        corvane::VolumeFacts facts;
        facts.freeBytes = 4; // the joined file takes 5 bytes, the old one holds 5
        return facts;
    });
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        log.clear();
        host.dialogService.clear();
        host.dialogService.answer(Answer::Yes); // confirmation
        host.dialogService.answer(Answer::Yes); // overwrite
        host.dialogService.answer(yes ? Answer::Yes : Answer::No);
        joinAbcEmptyDeOverOldTarget(JoinPage::AutoMerge);
        ASSERT_EQ(host.dialogService.messages.size(), 4u);
        const corvane::test::ShownMessage &offer = host.dialogService.messages[2];
        EXPECT_EQ(offer.form, MessageForm::Warning);
        EXPECT_EQ(offer.caption, "Warning");
        EXPECT_EQ(offer.defaultButton, corvane::DefaultButton::No);
        EXPECT_EQ(offer.text, corvane::noRoomBesideTargetText(target, {4, 5, 5}));
        EXPECT_EQ(host.dialogService.messages[3].text, "Target File Created: " + target);
        // Only the refresh before the sources are opened meets the old file
        // when it goes first.
        EXPECT_EQ(log.count("refresh(target \"old!!\")"), yes ? 1 : 4) << log.join(", ").toStdString();
    }
}

// A merge whose bytes differ from the set's checksums is a failed run for the
// host (the desktop's notice) before its error box, never a written one. The
// old file at the target stays as it was; the joined bytes are kept under a
// name that says so, which the error names.
TEST_F(Engine, AMergeThatDiffersFromItsChecksumsKeepsTheOldFileAndNamesTheJoinedBytes)
{
    const QStringList parts{dir.write("m.bin_part_1", "abc"), dir.write("m.bin_part_2", "dX")};
    const QString kept = target + ".checksum-mismatch";
    for (const bool flipped : {false, true}) {
        corvane::SetChecksums checksums{dir.file("m.bin.sha256"), parts,
                                        {corvane::sha256Of("abc"), corvane::sha256Of(flipped ? "de" : "dX")},
                                        corvane::sha256Of("abcdX")};
        corvane::test::writeAll(target, "the original");
        host.dialogService.clear();
        host.dialogService.answer(Answer::Yes); // confirmation
        host.dialogService.answer(Answer::Yes); // the size warning
        host.dialogService.answer(Answer::Yes); // overwrite
        host.written = host.mismatched = 0;
        corvane::joinFiles(parts, target, bar, host, JoinPage::AutoMerge, checksums);
        EXPECT_EQ(host.written, flipped ? 0 : 1);
        EXPECT_EQ(host.mismatched, flipped ? 1 : 0);
        const corvane::test::ShownMessage &last = host.dialogService.messages.back();
        EXPECT_EQ(last.form, flipped ? MessageForm::Error : MessageForm::Plain);
        if (flipped) {
            EXPECT_EQ(corvane::test::readAll(target), "the original");
            EXPECT_EQ(corvane::test::readAll(kept), "abcdX");
            EXPECT_EQ(last.text, corvane::joinedSetMismatchMessage(checksums, 1, target, kept));
            EXPECT_TRUE(last.text.endsWith("Nothing was written to \"" + target + "\"; the joined bytes are kept as \""
                                           + kept + "\" for you to inspect."));
        } else {
            EXPECT_EQ(corvane::test::readAll(target), "abcdX");
        }
        EXPECT_EQ(folderEntries(), flipped ? QStringList({"joined.bin", "joined.bin.checksum-mismatch",
                                                          "m.bin_part_1", "m.bin_part_2"})
                                           : QStringList({"joined.bin", "m.bin_part_1", "m.bin_part_2"}));
    }
    // A second mismatch keeps its bytes beside the first, never over them.
    const corvane::SetChecksums wrong{dir.file("m.bin.sha256"), parts,
                                      {corvane::sha256Of("x"), corvane::sha256Of("y")}, std::nullopt};
    host.dialogService.clear();
    for (int i = 0; i < 3; ++i)
        host.dialogService.answer(Answer::Yes);
    corvane::test::writeAll(kept, "the first mismatch");
    corvane::joinFiles(parts, target, bar, host, JoinPage::AutoMerge, wrong);
    EXPECT_EQ(corvane::test::readAll(kept), "the first mismatch");
    EXPECT_EQ(corvane::test::readAll(kept + "-2"), "abcdX");
    EXPECT_TRUE(host.dialogService.messages.back().text.contains(kept + "-2"));
}

// The user closed the window during the merge: a mismatch is still told in
// its error box before the program ends (the window closes after it).
TEST_F(Engine, AMismatchAfterACloseRequestIsStillReported)
{
    const QStringList parts{dir.write("m.bin_part_1", "abc"), dir.write("m.bin_part_2", "dX")};
    const corvane::SetChecksums checksums{dir.file("m.bin.sha256"), parts,
                                          {corvane::sha256Of("abc"), corvane::sha256Of("de")}, std::nullopt};
    host.onWait = [&] { host.closing = true; };
    host.dialogService.answer(Answer::Yes);
    corvane::joinFiles(parts, target, bar, host, JoinPage::AutoMerge, checksums);
    ASSERT_TRUE(host.closing);
    EXPECT_EQ(host.mismatched, 1);
    ASSERT_EQ(host.dialogService.messages.size(), 2u);
    EXPECT_EQ(host.dialogService.messages[1].form, MessageForm::Error);
    EXPECT_TRUE(host.dialogService.messages[1].text.contains("part 2 of 2"));
    EXPECT_FALSE(QFileInfo::exists(target));
}
