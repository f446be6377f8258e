#include "join/joinengine.h"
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

// How many of this process's open files are the given file (Linux only;
// -1 where it cannot be told).
int openHandlesOf(const QString &path)
{
    const QDir fds(QStringLiteral("/proc/self/fd"));
    if (!fds.exists())
        return -1;
    const QString wanted = QFileInfo(path).canonicalFilePath();
    int count = 0;
    for (const QString &fd : fds.entryList(QDir::Files | QDir::System))
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == wanted)
            ++count;
    return count;
}

// A window stand-in that logs what the engine does to it. Each refresh notes
// what is at the target path at that moment.
class LoggingHost : public corvane::JoinHost {
public:
    LoggingHost(QStringList &log, LoggingBar &bar, QString target)
        : log_(log), bar_(bar), target_(std::move(target)) {}

    ScriptedDialogs dialogService;
    QStringList watchedFiles; // their open handles are logged when drawing is released
    bool closing = false;
    // Runs while a source is copied, before the host waits for its end.
    std::function<void()> onWait;
    std::function<void()> onRefresh;
    const corvane::RunProgress *progress = nullptr;

    corvane::DialogService &dialogs() override { return dialogService; }
    void setControlsEnabled(bool enabled) override { log_ << (enabled ? "enable" : "disable"); }
    void refreshWindow() override
    {
        const QFileInfo at(target_);
        log_ << (at.exists() ? QStringLiteral("refresh(target %1 bytes)").arg(at.size())
                             : QStringLiteral("refresh(no target)"));
        if (onRefresh)
            onRefresh();
    }
    void lockWindowUpdates() override
    {
        log_ << "lock";
        bar_.positionsWhileLocked << bar_.position();
    }
    void unlockWindowUpdates() override
    {
        QString entry = QStringLiteral("unlock");
        for (const QString &file : watchedFiles)
            entry += QStringLiteral(" %1:%2").arg(QFileInfo(file).fileName()).arg(openHandlesOf(file));
        log_ << entry;
    }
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
    // answering Yes twice.
    void joinAbcEmptyDeOverOldTarget(JoinPage page)
    {
        corvane::test::writeAll(target, "old!!");
        host.dialogService.answer(Answer::Yes);
        host.dialogService.answer(Answer::Yes);
        corvane::joinFiles(abcEmptyDe(), target, bar, host, page);
        EXPECT_EQ(corvane::test::readAll(target), "abcde");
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

TEST_F(Engine, AutoMergeOrderDisablesAndRefreshesBeforeDeletingTheOldTarget)
{
    joinAbcEmptyDeOverOldTarget(JoinPage::AutoMerge);
    const QStringList expected = {
        "disable", "refresh(target 5 bytes)", "step=33", "position=1", "maximum=100", "shown",
        "stepIt->34", "refresh(target 0 bytes)", "lock", "wait for copy", "unlock",
        "stepIt->67", "refresh(target 3 bytes)", "lock", "unlock",
        "stepIt->100", "refresh(target 3 bytes)", "lock", "wait for copy", "unlock",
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

TEST_F(Engine, JoinAnyOrderDeletesFirstAndFillsTheBarAfterTheLastSource)
{
    joinAbcEmptyDeOverOldTarget(JoinPage::JoinAny);
    const QStringList expected = {
        "step=33", "maximum=100", "position=1", "shown", "disable", "refresh(no target)",
        "stepIt->34", "refresh(target 0 bytes)", "lock", "wait for copy", "unlock",
        "stepIt->67", "refresh(target 3 bytes)", "lock", "unlock",
        "stepIt->100", "refresh(target 3 bytes)", "lock", "wait for copy", "unlock",
        "position=100", "refresh(target 5 bytes)", "enable", "hidden", "refresh(target 5 bytes)"};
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
    const QStringList expected = {
        "disable", "refresh(no target)", "step=50", "position=1", "maximum=100", "shown",
        "stepIt->51", "draw 0/1", "refresh(target 0 bytes)", "lock", "wait for copy", "draw 5/5", "draw 5/5", "unlock",
        "stepIt->101", "draw 0/1", "refresh(target 5 bytes)", "lock", "wait for copy", "draw 3/3", "draw 3/3", "unlock",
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

// Every source is opened once before anything is deleted: a missing one ends
// the run with its open failure, the old target as it was and nothing locked.
TEST_F(Engine, ASourceThatCannotBeOpenedIsRefusedBeforeTheOldTargetIsDeleted)
{
    const QString missing = dir.file("missing.bin");
    const QStringList sources{dir.write("a.txt", "abc"), missing, dir.write("c.txt", "c")};
    corvane::test::writeAll(target, "the old target");
    for (JoinPage page : {JoinPage::AutoMerge, JoinPage::JoinAny}) {
        host.dialogService.answer(Answer::Yes);
        host.dialogService.answer(Answer::Yes);
        log.clear();
        EXPECT_EQ(errorOf(sources, target, page),
                  "Cannot open file \"" + missing + "\". " + corvane::test::missingFileReason());
        EXPECT_EQ(corvane::test::readAll(target), "the old target");
        EXPECT_EQ(log.count("lock"), 0) << log.join(", ").toStdString();
        EXPECT_EQ(log.mid(log.size() - 3), QStringList({"hidden", "take held input", "enable"})) << log.join(", ").toStdString();
    }
}

// A source that vanishes while the join runs (after the check before the
// old target was deleted): the run stops there and frees the page.
TEST_F(Engine, ASourceThatVanishesDuringTheRunStopsItAndFreesThePage)
{
    const QString vanishing = dir.file("b.txt");
    const QString third = dir.write("c.txt", "c");
    host.watchedFiles = {target};
    host.onWait = [&] { QFile::remove(vanishing); };
    for (JoinPage page : {JoinPage::AutoMerge, JoinPage::JoinAny}) {
        corvane::test::writeAll(vanishing, "b");
        QFile::remove(target);
        host.dialogService.answer(Answer::Yes);
        log.clear();
        EXPECT_EQ(errorOf({dir.write("a.txt", "abc"), vanishing, third}, target, page),
                  "Cannot open file \"" + vanishing + "\". " + corvane::test::missingFileReason());
        EXPECT_EQ(corvane::test::readAll(target), "abc");
        // The target is closed before drawing is released; then the bar goes
        // and the controls come back.
        const int handles = openHandlesOf(target) < 0 ? -1 : 0;
        const QStringList tail = log.mid(log.size() - 4);
        EXPECT_EQ(tail, QStringList({QStringLiteral("unlock joined.bin:%1").arg(handles), "hidden", "take held input",
                                     "enable"}))
            << log.join(", ").toStdString();
        EXPECT_EQ(log.count("lock"), 2);
        EXPECT_FALSE(host.dialogService.messageTexts().last().startsWith("Target File Created"));
    }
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

// A merge whose bytes differ from the set's checksums is a failed run for the
// host (the desktop's notice) before its error box, never a written one.
TEST_F(Engine, AMergeThatDiffersFromItsChecksumsIsAMismatchAndNoSuccess)
{
    const auto digestOf = [](const QByteArray &bytes) {
        corvane::Sha256 hash;
        hash.update(bytes);
        return hash.finish();
    };
    const QStringList parts{dir.write("m.bin_part_1", "abc"), dir.write("m.bin_part_2", "dX")};
    for (const bool flipped : {false, true}) {
        corvane::SetChecksums checksums{dir.file("m.bin.sha256"), parts,
                                        {digestOf("abc"), digestOf(flipped ? "de" : "dX")}, digestOf("abcdX")};
        QFile::remove(target);
        host.dialogService.answer(Answer::Yes);
        host.written = host.mismatched = 0;
        corvane::joinFiles(parts, target, bar, host, JoinPage::AutoMerge, checksums);
        EXPECT_EQ(host.written, flipped ? 0 : 1);
        EXPECT_EQ(host.mismatched, flipped ? 1 : 0);
        EXPECT_EQ(host.dialogService.messages.back().form, flipped ? MessageForm::Error : MessageForm::Plain);
        EXPECT_EQ(corvane::test::readAll(target), "abcdX"); // left for the user to inspect
    }
}
