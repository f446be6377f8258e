// Named pipes, sockets and devices met by every page, as a source, a part,
// a target, a piece or a text to add: each is refused at once with the open
// or create failure and what it is, before anything is deleted or created in
// its place. Nothing waits on the pipe (a case that would hang fails through
// the guard), nothing stays open, no source changes, the special file stays.
#include "manual_split_driver.h"
#include "page_check_fixture.h"
#include "page_commands.h"

#include "widgets/pixelprogressbar.h"
#include "support/hang_guard.h"
#include "support/special_files.h"
#include "manualjoin/editorview.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using corvane::Answer;
namespace test = corvane::test;

namespace {

// One row of the parameter tables below: `make` puts the special file at a path, and the text
// fields are what the checks compare with afterwards.
struct SpecialKind {
    const char *name;
    bool (*make)(const QString &path);
    // Has no closing full stop, since `makeSpecial` adds it when it builds the expected message.
    const char *reason;
    // Can differ from `reason`: for a link to a device the refusal speaks of the device it leads
    // to, while what must remain at the path is the link itself.
    const char *standing; // what stays at the path afterwards
};

// GoogleTest finds this overload by the argument's type and prints the name; without it a failing
// case would show the raw bytes of the struct.
void PrintTo(const SpecialKind &kind, std::ostream *out) { *out << kind.name; }

// Makes only a link at `path`, so no device is created and removing the path later takes away the
// link alone.
bool linkToADevice(const QString &path) { return QFile::link(test::harmlessCharacterDevice(), path); }

const SpecialKind kPipe{"NamedPipe", test::makeNamedPipe, "It is a named pipe", "named pipe"};
const SpecialKind kSocket{"Socket", test::makeSocketFile, "It is a socket", "socket"};
const SpecialKind kDevice{"LinkToADevice", linkToADevice, "It is a character device", "link"};

// Becomes the suffix of the test name, so the names must be unique within a suite and hold only
// letters and digits.
const auto byName = [](const auto &info) { return std::string(info.param.name); };

// Shared by the suites below through aliases. An alias gives its tests a suite name of their own,
// so that each suite can be instantiated with the kinds that apply to its page.
class SpecialFilePage : public test::PageCheckTest, public ::testing::WithParamInterface<SpecialKind> {
protected:
    // Binds references to the inherited window and dialogs, so both must exist when the fixture is
    // constructed, before `SetUp` runs.
    test::PageCommands pages{*form, dialogs};
    std::unique_ptr<test::HangGuard> guard;

    void SetUp() override
    {
        // Skipping in `SetUp` returns at once and keeps the test body from running, so neither the
        // base set-up nor the guard is started for nothing.
        if (!test::specialFilesExist())
            GTEST_SKIP() << "no named pipes, sockets or devices here";
        PageCheckTest::SetUp();
        guard = std::make_unique<test::HangGuard>(GetParam().name);
    }

    // Makes the special file; what its refusal reads.
    QString makeSpecial(const QString &path, const char *failure)
    {
        // An `EXPECT`, not an `ASSERT`, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(GetParam().make(path)) << path.toStdString();
        // For a pipe at P and the failure "Cannot open file" this gives: Cannot open file "P". It
        // is a named pipe.
        return QString::fromLatin1(failure) + " \"" + path + "\". " + GetParam().reason + ".";
    }
    void expectStillSpecial(const QString &path) const
    {
        EXPECT_EQ(test::whatStandsAt(path), GetParam().standing);
    }
};

using SplitSpecialFile = SpecialFilePage;

TEST_P(SplitSpecialFile, ASourceIsRefusedBeforeAnyPartIsCreated)
{
    const QString source = dir.file("movie.avi");
    const QString report = makeSpecial(source, "Cannot open file");
    ASSERT_TRUE(QDir().mkdir(dir.file("out")));
    // No source is listed, because the only one is the special file: its checksum would need a
    // read, and reading a pipe that has no writer blocks.
    noteBefore({});
    pages.split(source, dir.file("out"), 1000);
    expectFailureHandled(report, {form->BitBtn3, form->BitBtn4, form->BitBtn41}, form->ProgressBar3);
    EXPECT_TRUE(QDir(dir.file("out")).isEmpty());
    EXPECT_TRUE(form->Memo1->toPlainText().isEmpty());
    expectStillSpecial(source);
}

TEST_P(SplitSpecialFile, APartIsRefusedBeforeItIsCreated)
{
    const QByteArray bytes = test::patternBytes(2500, 3);
    const QString source = dir.write("movie.avi", bytes);
    ASSERT_TRUE(QDir().mkdir(dir.file("out")));
    const QString part2 = dir.file("out/movie.avi_part_2.avi");
    const QString report = makeSpecial(part2, "Cannot create file");
    noteBefore({source});
    pages.split(source, dir.file("out"), 1000);
    expectFailureHandled(report, {form->BitBtn3, form->BitBtn4, form->BitBtn41}, form->ProgressBar3);
    // 2500 bytes in parts of 1000 make parts of 1000, 1000 and 500. The refusal comes at part 2,
    // so part 1 stays behind complete and part 3 is never begun.
    EXPECT_EQ(test::readAll(dir.file("out/movie.avi_part_1.avi")), bytes.left(1000));
    EXPECT_FALSE(QFile::exists(dir.file("out/movie.avi_part_3.avi")));
    expectStillSpecial(part2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SplitSpecialFile, ::testing::Values(kPipe, kSocket, kDevice), byName);

using MergeSpecialFile = SpecialFilePage;

TEST_P(MergeSpecialFile, AFirstPartIsRefusedAndDiscoveryCountsOnlyRegularFiles)
{
    const QString firstPart = dir.file("movie.avi_part_1.avi");
    // Taken before the special file is made, so a descriptor left open by making it would fail the
    // check as well.
    noteBefore({});
    const QString report = makeSpecial(firstPart, "Cannot open file");
    pages.openFirstPart(firstPart);
    expectFailureHandled(report, {form->BitBtn26, form->BitBtn27}, form->ProgressBar2);
    EXPECT_TRUE(form->Edit4->text().isEmpty());
    EXPECT_EQ(form->ListBox2->count(), 0);

    // A special second part ends the set like a missing one.
    QFile::remove(firstPart);
    // The path has to be freed first: writing while the special file stood there would go into the
    // pipe or through the link to the device.
    test::writeAll(firstPart, "aa");
    // The returned message is not needed, as no refusal is expected here. Part 3 exists, yet the
    // count below is 1 because the search ends at the gap.
    makeSpecial(dir.file("movie.avi_part_2.avi"), "Cannot open file");
    test::writeAll(dir.file("movie.avi_part_3.avi"), "cc");
    // Drops the refusal from the first half, so the empty report list below speaks for the second
    // opening alone.
    dialogs.clear();
    pages.openFirstPart(firstPart);
    EXPECT_TRUE(dialogs.failureReports.isEmpty());
    EXPECT_EQ(form->ListBox2->count(), 1);
}

TEST_P(MergeSpecialFile, APartThatTurnsSpecialIsRefusedBeforeTheOldTargetIsDeleted)
{
    const QStringList parts{dir.write("movie.avi_part_1.avi", "aa"), dir.write("movie.avi_part_2.avi", "bb"),
                            dir.write("movie.avi_part_3.avi", "c")};
    const QString merged = dir.write("movie.avi", "the old merged file");
    pages.openFirstPart(parts[0]);
    ASSERT_EQ(form->ListBox2->count(), 3);
    // Swapped only after the page has listed three regular parts. Done earlier, discovery would
    // end the set at part 1 and the join would never meet the special file.
    QFile::remove(parts[1]);
    const QString report = makeSpecial(parts[1], "Cannot open file");
    // The old merged file is noted along with the regular parts, so its checksum also proves that
    // it was not touched. Part 2 is left out because it can't be read like a file.
    noteBefore({parts[0], parts[2], merged});
    dialogs.answer(Answer::Yes); // confirmation
    dialogs.answer(Answer::Yes); // overwrite warning
    pages.merge();
    expectFailureHandled(report, {form->BitBtn26, form->BitBtn27}, form->ProgressBar2);
    EXPECT_EQ(test::readAll(merged), "the old merged file");
    expectStillSpecial(parts[1]);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MergeSpecialFile, ::testing::Values(kPipe, kSocket, kDevice), byName);

using JoinAnySpecialFile = SpecialFilePage;

TEST_P(JoinAnySpecialFile, ASourceIsRefusedBeforeTheOldTargetIsDeleted)
{
    const QString special = dir.file("b.bin");
    // The special file stands between two ordinary sources, so a check of the first source alone
    // would not find it.
    const QStringList sources{dir.write("a.bin", "a"), special, dir.write("c.bin", "c")};
    const QString target = dir.write("joined.bin", "the old target");
    const QString report = makeSpecial(special, "Cannot open file");
    noteBefore({sources[0], sources[2], target});
    // Both questions are answered with Yes, so that the old target survives because of the refusal
    // and not because the user declined.
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::Yes);
    pages.joinAny(sources, target);
    expectFailureHandled(report, {form->BitBtn19, form->BitBtn20, form->BitBtn22}, form->ProgressBar1);
    EXPECT_EQ(test::readAll(target), "the old target");
    expectStillSpecial(special);
}

INSTANTIATE_TEST_SUITE_P(Kinds, JoinAnySpecialFile, ::testing::Values(kPipe, kSocket, kDevice), byName);

// A target that is a link to a device is replaced as a link (the join deletes
// the old target first): see the join-any fault tests. A pipe or socket
// itself is refused, and left where it is.
using JoinAnySpecialTarget = SpecialFilePage;

TEST_P(JoinAnySpecialTarget, IsRefusedAndLeftInPlace)
{
    const QStringList sources{dir.write("a.bin", "a"), dir.write("b.bin", "b")};
    const QString target = dir.file("joined.bin");
    // The target is the special file here, so the expected message is the create failure, and both
    // sources are ordinary files that can be checksummed.
    const QString report = makeSpecial(target, "Cannot create file");
    noteBefore(sources);
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::Yes); // something exists at the target
    pages.joinAny(sources, target);
    expectFailureHandled(report, {form->BitBtn19, form->BitBtn20, form->BitBtn22}, form->ProgressBar1);
    expectStillSpecial(target);
}

INSTANTIATE_TEST_SUITE_P(Kinds, JoinAnySpecialTarget, ::testing::Values(kPipe, kSocket), byName);

using ManualSplitSpecialFile = SpecialFilePage;

TEST_P(ManualSplitSpecialFile, ASourceOrAPieceIsRefused)
{
    test::ManualSplitDriver page{*form, dialogs};
    page.show();
    const QString special = dir.file("notes.txt");
    QString report = makeSpecial(special, "Cannot open file");
    noteBefore({});
    page.open(special);
    expectFailureHandled(report, {form->BitBtn1, form->BitBtn2}, nullptr);
    // A refused source must not bring up the editor.
    EXPECT_FALSE(form->SynEdit1->isVisible());

    const QString source = dir.write("text.txt", "first line\r\nsecond line\r\n");
    const QString piece = dir.file("text.txt_part_1.txt");
    report = makeSpecial(piece, "Cannot create file");
    page.open(source);
    // Noted after the source is opened, because the page keeps that file open while it is shown; a
    // count taken earlier would lack its descriptor and the check would fail.
    noteBefore({source});
    // Names the same file for the check of the folder, which would otherwise report it as left
    // open. The path is canonical, with links resolved, to match the full paths compared there.
    keptOpen = {QFileInfo(source).canonicalFilePath()};
    // `expectFailureHandled` compares the whole list with a single message, so the first refusal
    // must be gone before the second command.
    dialogs.clear();
    page.cutTheRest(piece);
    expectFailureHandled(report, {form->BitBtn1, form->BitBtn2}, nullptr);
    expectStillSpecial(piece);
    expectStillSpecial(special);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ManualSplitSpecialFile, ::testing::Values(kPipe, kSocket, kDevice), byName);

using ManualJoinSpecialFile = SpecialFilePage;

TEST_P(ManualJoinSpecialFile, AFileToAddOrToSaveIsRefusedAndTheDocumentKept)
{
    const QString text = dir.write("one.txt", "one\r\n");
    pages.addToTheEnd(text);
    // Taken after an ordinary file was added, so the comparisons below have real text to lose.
    const QStringList document = form->SynEdit3->lines();
    const QString special = dir.file("special.txt");
    QString report = makeSpecial(special, "Cannot open file");
    noteBefore({text});
    pages.addToTheEnd(special);
    expectFailureHandled(report, {form->BitBtn28, form->BitBtn29, form->BitBtn30}, nullptr);
    EXPECT_EQ(form->SynEdit3->lines(), document);

    dialogs.clear();
    // Written out instead of calling `makeSpecial` again, since the special file from the first
    // half still stands at this path. Only the failure changes, from open to create.
    report = "Cannot create file \"" + special + "\". " + GetParam().reason + ".";
    pages.saveJoinedText(special);
    expectFailureHandled(report, {form->BitBtn28, form->BitBtn29, form->BitBtn30}, nullptr);
    // A failed save must leave the joined text in the editor, where it can still be saved under
    // another name.
    EXPECT_EQ(form->SynEdit3->lines(), document);
    expectStillSpecial(special);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ManualJoinSpecialFile, ::testing::Values(kPipe, kSocket, kDevice), byName);

} // namespace
