// What a split or join checks of its target folder's volume before anything
// is written: parts or a joined file larger than the file system takes, a
// name longer than it takes, less free space than the bytes to write. The
// volumes are stood in for (this machine has no FAT), except one real small
// tmpfs where the test may mount it.
#include "join/joinroom.h"
#include "platform/error.h"
#include "platform/volume.h"
#include "split/splitroom.h"
#include "split/targetroom.h"
#include "support/engine_hosts.h"
#include "support/error_text.h"
#include "support/qt_printers.h"
#include "support/temp_files.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::TempFolder;

namespace {

// Answers the split's questions from a script and records them.
class QuestionHost : public test::PlainSplitHost {
public:
    using PlainSplitHost::PlainSplitHost;
    bool answer = false;
    bool checksums = false;
    bool scripts = false;
    QStringList confirmed, warned;
    QList<int64_t> chosenSizes;

    bool confirmBeforeStart(const QString &text) override
    {
        confirmed << text;
        return answer;
    }
    bool warnBeforeStart(const QString &text) override
    {
        warned << text;
        return answer;
    }
    void partSizeChosen(int64_t size) override { chosenSizes << size; }
    bool writeChecksums() override { return checksums; }
    bool writeJoinScripts() override { return scripts; }
};

VolumeFacts volume(std::optional<int64_t> freeBytes, std::optional<int64_t> largestFile = std::nullopt,
                   std::optional<int64_t> longestName = std::nullopt)
{
    VolumeFacts facts;
    facts.freeBytes = freeBytes;
    facts.fatFamily = largestFile == kFatLargestFile;
    facts.largestFile = largestFile;
    facts.longestName = longestName;
    return facts;
}

struct SplitSource {
    TempFolder dir;
    QString path;
    explicit SplitSource(int64_t size, const QString &name = QStringLiteral("movie.avi")) : path(dir.file(name))
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(size)); // sparse where the system can
    }
    PartNaming naming() const { return {path, dir.path(), dir.path()}; }
};

} // namespace

TEST(TargetRoom, NumbersInMessagesHaveTheirThousandsGrouped)
{
    EXPECT_EQ(groupedNumber(4294967295), "4,294,967,295");
    EXPECT_EQ(groupedNumber(999), "999");
}

// Parts larger than the file system takes: the largest size that fits is
// offered; Yes splits with it (the page is told), No starts nothing.
TEST(TargetRoom, ASplitIntoPartsTooLargeForTheFileSystemIsOfferedTheLargestThatFits)
{
    const SplitSource source(2500);
    for (const bool yes : {false, true}) {
        const VolumeFactsOverride stick([](const QString &) { return volume(1 << 20, 1000); });
        QuestionHost host(source.naming());
        host.answer = yes;
        const std::optional<int64_t> size = checkSplitRoom(source.path, 2000, source.naming(), host);
        ASSERT_EQ(host.confirmed.size(), 1);
        EXPECT_EQ(host.confirmed[0], "The parts would hold 2,000 bytes each, but the file system of the output "
                                     "folder \"" + source.dir.path() + "\" is one that takes no file larger than "
                                     "1,000 bytes.\r\n\r\nSplit into parts of 1,000 bytes instead?");
        EXPECT_EQ(size, yes ? std::optional<int64_t>(1000) : std::nullopt);
        EXPECT_EQ(host.chosenSizes, yes ? QList<int64_t>{1000} : QList<int64_t>{});
    }

    // FAT names its limit. A source smaller than the parts makes one part of
    // its own size, which fits.
    const SplitSource large(int64_t(5) << 30);
    const VolumeFactsOverride fat([](const QString &) { return volume(int64_t(1) << 40, kFatLargestFile); });
    QuestionHost host(large.naming());
    EXPECT_EQ(checkSplitRoom(large.path, int64_t(9) << 29, large.naming(), host), std::nullopt);
    ASSERT_EQ(host.confirmed.size(), 1);
    EXPECT_TRUE(host.confirmed[0].contains("\" is FAT, which takes no file larger than 4,294,967,295 bytes (4 GiB "
                                           "less one byte).")) << host.confirmed[0].toStdString();
    const SplitSource small(1000);
    QuestionHost smallHost(small.naming());
    EXPECT_EQ(checkSplitRoom(small.path, int64_t(5) << 30, small.naming(), smallHost), int64_t(5) << 30);
    EXPECT_TRUE(smallHost.confirmed.isEmpty());
}

// A name longer than the file system takes is refused, naming it: the last
// part's (the longest number), or a script's or checksum file's when the
// split writes them.
TEST(TargetRoom, ASplitWhoseNameIsTooLongIsRefusedNamingIt)
{
    const SplitSource source(120, QStringLiteral("README"));
    const struct {
        int64_t longest;
        bool checksums, scripts;
        const char *refused; // nothing when all fit
    } cases[] = {
        {13, false, false, "README_part_13"},
        {14, false, false, nullptr},
        {14, true, false, nullptr},
        {14, true, true, "README.join.cmd"},
        {15, true, true, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.longest);
        const int64_t longest = c.longest;
        const VolumeFactsOverride narrow([longest](const QString &) { return volume(1 << 20, {}, longest); });
        QuestionHost host(source.naming());
        host.checksums = c.checksums;
        host.scripts = c.scripts;
        const QString error = test::errorOf([&] { checkSplitRoom(source.path, 10, source.naming(), host); });
        if (!c.refused) {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            continue;
        }
        EXPECT_EQ(error, cannotCreateMessage(source.dir.file(QString::fromLatin1(c.refused)), nameTooLongReason()));
    }
}

TEST(TargetRoom, TooLittleFreeSpaceIsAWarningThatOnlyYesPasses)
{
    const SplitSource source(2500);
    for (const bool yes : {false, true}) {
        const VolumeFactsOverride full([](const QString &) { return volume(100); });
        QuestionHost host(source.naming());
        host.answer = yes;
        const std::optional<int64_t> size = checkSplitRoom(source.path, 1000, source.naming(), host);
        EXPECT_EQ(size, yes ? std::optional<int64_t>(1000) : std::nullopt);
        EXPECT_EQ(host.warned, QStringList("The folder \"" + source.dir.path() + "\" has 100 bytes free, but 2,500 "
                                           "bytes are to be written there.\r\n\r\nGo on anyway? A file system that "
                                           "compresses files or shares their blocks may still take them; otherwise "
                                           "the run fails when the disk is full."));
    }
    // Enough room, or a volume that does not say: no question.
    for (const std::optional<int64_t> freeBytes : {std::optional<int64_t>(2500), std::optional<int64_t>()}) {
        const VolumeFactsOverride roomy([freeBytes](const QString &) { return volume(freeBytes); });
        QuestionHost host(source.naming());
        EXPECT_EQ(checkSplitRoom(source.path, 1000, source.naming(), host), 1000);
        EXPECT_TRUE(host.warned.isEmpty());
    }
}

// A joined file of more than 4 GiB onto FAT is refused before anything is
// asked; a long name too; little room is asked about, No first.
TEST(TargetRoom, AJoinChecksItsTargetsVolume)
{
    TempFolder dir;
    QStringList sources;
    for (const char *name : {"a.bin", "b.bin"}) {
        QFile file(dir.file(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(int64_t(5) << 29)); // 2.5 GiB, sparse
        sources << dir.file(name);
    }
    const QString target = dir.file("joined.bin");
    test::ScriptedDialogs dialogs;
    {
        const VolumeFactsOverride fat([](const QString &) { return volume(int64_t(1) << 40, kFatLargestFile); });
        EXPECT_EQ(test::errorOf([&] { checkJoinRoom(sources, target, dialogs); }),
                  "The joined file \"" + target + "\" would hold 5,368,709,120 bytes, but the file system of its "
                  "folder is FAT, which takes no file larger than 4,294,967,295 bytes (4 GiB less one byte). Nothing "
                  "was written: choose a target folder on another disk.");
        // A joined file that fits.
        EXPECT_TRUE(checkJoinRoom(sources.mid(0, 1), target, dialogs));
    }
    {
        const VolumeFactsOverride narrow([](const QString &) { return volume(int64_t(1) << 40, {}, 9); });
        EXPECT_EQ(test::errorOf([&] { checkJoinRoom(sources, target, dialogs); }),
                  cannotCreateMessage(target, nameTooLongReason()));
    }
    const VolumeFactsOverride full([](const QString &) { return volume(1000); });
    dialogs.answer(Answer::No);
    EXPECT_FALSE(checkJoinRoom(sources, target, dialogs));
    dialogs.answer(Answer::Yes);
    EXPECT_TRUE(checkJoinRoom(sources, target, dialogs));
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].form, MessageForm::Warning);
    EXPECT_EQ(dialogs.messages[0].defaultButton, DefaultButton::No);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith("The folder \"" + dir.path() + "\" has 1,000 bytes free, but "
                                                    "5,368,709,120 bytes are to be written there."));
    EXPECT_FALSE(QFile::exists(target));
}
