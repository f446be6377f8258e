// Split sets with checksum files, through the pages: the auto-split page's
// check box and the file it writes, a checksum file from an earlier split,
// and the merge that checks the bytes while it joins them.
#include "join/setcheck.h"
#include "page_fixture.h"
#include "split/checksumfile.h"
#include "split/splitchecksums.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <filesystem>

using corvane::Answer;
using corvane::MessageForm;
using corvane::test::readAll;

namespace {

struct ChecksumPages : corvane::test::JoinPageTest {
    // 11 parts of 100 bytes, the last one of 40.
    QByteArray original = corvane::test::patternBytes(10 * 100 + 40, 5);
    QString source = dir.file("movie.avi");
    QString checksumFile = dir.file("movie.avi.sha256");

    void SetUp() override
    {
        // Every case starts with no settings at all.
        QSettings(QSettings::IniFormat, QSettings::UserScope, "corvane", "corvane").clear();
        form = std::make_unique<TForm1>(dialogs);
        busy = new TForm5(form.get());
        JoinPageTest::SetUp();
        corvane::test::writeAll(source, original);
    }
    QStringList split()
    {
        form->Autosplit1Click();
        dialogs.chooseFile(source);
        form->BitBtn3->click();
        form->InBytes->setText("100");
        form->BitBtn4->click();
        const QString text = form->Memo1->toPlainText();
        return text.isEmpty() ? QStringList() : text.split('\n');
    }
    QStringList splitWithChecksums()
    {
        form->ChecksumBox->setChecked(true);
        return split();
    }
    void merge(const QString &firstPart)
    {
        form->AutoMerge1Click();
        dialogs.chooseFile(firstPart);
        form->BitBtn26->click();
        dialogs.answer(Answer::Yes); // confirmation
        if (QFile::exists(source))
            dialogs.answer(Answer::Yes); // overwrite
        form->BitBtn27->click();
    }
    void flipByte(const QString &path, qsizetype at)
    {
        QByteArray bytes = readAll(path);
        bytes[at] = char(bytes[at] ^ 0x20);
        corvane::test::writeAll(path, bytes);
    }
};

const QString kDone = "Target File Created: ";

} // namespace

TEST_F(ChecksumPages, TheBoxIsOffByDefaultTellsAScreenReaderItsStateAndIsKeptBetweenRuns)
{
    QCheckBox *box = form->ChecksumBox;
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(box->text(), "Write a SHA-256 checksum file");
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Write a SHA-256 checksum file");
    EXPECT_TRUE(accessible->state().checkable);
    EXPECT_FALSE(accessible->state().checked);

    // Off: a split writes parts only.
    EXPECT_EQ(split().size(), 11);
    EXPECT_FALSE(QFile::exists(checksumFile));

    box->click();
    EXPECT_TRUE(accessible->state().checked);
    TForm1 next(dialogs);
    EXPECT_TRUE(next.ChecksumBox->isChecked());
    next.ChecksumBox->click();
    TForm1 third(dialogs);
    EXPECT_FALSE(third.ChecksumBox->isChecked());
}

TEST_F(ChecksumPages, ASetWithChecksumsPassesSha256sumAndRoundTrips)
{
    const QStringList parts = splitWithChecksums();
    ASSERT_EQ(parts.size(), 11);
    ASSERT_TRUE(QFile::exists(checksumFile));
    const QList<corvane::ChecksumLine> lines = corvane::readChecksumFile(checksumFile);
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[0].name, "movie.avi_part_1.avi");
    EXPECT_EQ(lines[10].digest, corvane::sha256Of(original.mid(1000)));
    EXPECT_EQ(lines[11], (corvane::ChecksumLine{"movie.avi", corvane::sha256Of(original)}));

    const QString sha256sum = QStandardPaths::findExecutable("sha256sum");
    if (!sha256sum.isEmpty()) {
        QProcess check;
        check.setWorkingDirectory(dir.path());
        check.start(sha256sum, {"-c", "--strict", "movie.avi.sha256"});
        ASSERT_TRUE(check.waitForFinished(30000));
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString()
                                       << check.readAllStandardError().toStdString();
    }

    ASSERT_TRUE(QFile::remove(source));
    merge(parts[0]);
    EXPECT_TRUE(form->SetSummary->text().endsWith(", checksums present"));
    EXPECT_EQ(shown().last(), kDone + source);
    EXPECT_EQ(readAll(source), original);
}

// Whatever part holds the changed byte, the merge names it, never reports
// success, and keeps the joined bytes beside the merged name for the user to
// look at.
TEST_F(ChecksumPages, AFlippedByteIsReportedAsThePartThatHoldsIt)
{
    const QStringList parts = splitWithChecksums();
    ASSERT_EQ(parts.size(), 11);
    ASSERT_TRUE(QFile::remove(source));
    const QString kept = source + ".checksum-mismatch";
    for (int k : {1, 6, 11}) {
        SCOPED_TRACE(k);
        dialogs.clear();
        flipByte(parts[k - 1], 17);
        merge(parts[0]);
        ASSERT_FALSE(dialogs.messages.empty());
        const corvane::test::ShownMessage &last = dialogs.messages.back();
        EXPECT_EQ(last.form, MessageForm::Error);
        EXPECT_TRUE(last.text.contains(QStringLiteral("part %1 of 11, \"%2\"").arg(k).arg(parts[k - 1])))
            << last.text.toStdString();
        EXPECT_TRUE(last.text.contains(kept)) << last.text.toStdString();
        for (const QString &text : shown())
            EXPECT_FALSE(text.startsWith(kDone));
        QByteArray joined = original;
        joined[(k - 1) * 100 + 17] = char(joined[(k - 1) * 100 + 17] ^ 0x20);
        EXPECT_FALSE(QFile::exists(source));
        EXPECT_EQ(readAll(kept), joined);
        flipByte(parts[k - 1], 17);
        ASSERT_TRUE(QFile::remove(kept));
    }
}

// The original still beside its parts, one byte of part 2 flipped, Yes and
// Yes: the original is never replaced by bytes that differ from it.
TEST_F(ChecksumPages, AMergeOverTheOriginalThatDiffersLeavesTheOriginalWhole)
{
    const QStringList parts = splitWithChecksums();
    ASSERT_EQ(parts.size(), 11);
    flipByte(parts[1], 3);
    merge(parts[0]);
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().form, MessageForm::Error);
    EXPECT_EQ(readAll(source), original);
    EXPECT_EQ(corvane::sha256Of(readAll(source)), corvane::sha256Of(original));
    EXPECT_TRUE(QFile::exists(source + ".checksum-mismatch"));

    // Mended, the same merge replaces it with what was checked.
    flipByte(parts[1], 3);
    dialogs.clear();
    merge(parts[0]);
    EXPECT_EQ(shown().last(), kDone + source);
    EXPECT_EQ(readAll(source), original);
}

// A checksum file that vouches for no part (empty, as a full disk left it,
// or the user's own with the whole file's line alone) or that cannot be read
// whole is not "checksums present": the page says what it is, a split
// leaves it alone, and the merge checks nothing in its name.
TEST_F(ChecksumPages, AChecksumFileThatListsNoPartOrCannotBeReadVouchesForNothing)
{
    const QByteArray partLine = corvane::hexOf(corvane::sha256Of("x")).toLatin1() + "  movie.avi_part_1.avi\n";
    const struct {
        const char *name;
        QByteArray text;
        const char *summary;
    } cases[] = {
        {"empty", "", "11 parts, 1040 bytes, the checksum file lists no part"},
        {"the whole file only",
         "0000000000000000000000000000000000000000000000000000000000000000  movie.avi\n",
         "11 parts, 1040 bytes, the checksum file lists no part"},
        {"cut within a line", partLine + partLine.left(30), "11 parts, 1040 bytes, the checksum file cannot be read"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        corvane::test::writeAll(source, original);
        corvane::test::writeAll(checksumFile, c.text);
        const QStringList parts = split();
        ASSERT_EQ(parts.size(), 11);
        EXPECT_EQ(readAll(checksumFile), c.text);
        ASSERT_TRUE(QFile::remove(source));
        merge(parts[0]);
        EXPECT_EQ(form->SetSummary->text(), QString::fromLatin1(c.summary));
        EXPECT_EQ(shown().last(), kDone + source);
        EXPECT_EQ(readAll(source), original);
    }
}

// A split with checksums never writes over a file at the checksum file's name
// that is not an earlier checksum file of this set without asking (default
// No): not the user's own, not an unrelated file, not a hard link to the
// source. No changes nothing; Yes replaces the name, never what it linked to.
TEST_F(ChecksumPages, AFileOfAnotherKindAtTheChecksumNameIsReplacedOnlyOnTheUsersWord)
{
    const QByteArray wholeOnly =
        corvane::hexOf(corvane::sha256Of(original)).toLatin1() + "  movie.avi\n";
    const struct {
        const char *name;
        std::function<bool()> make;
        QByteArray bytes; // what the name holds before
    } cases[] = {
        {"the user's own", [&] { corvane::test::writeAll(checksumFile, wholeOnly); return true; }, wholeOnly},
        {"an unrelated file", [&] { corvane::test::writeAll(checksumFile, "notes\n"); return true; }, "notes\n"},
        {"a hard link to the source",
         [&] {
             std::error_code failed;
             std::filesystem::create_hard_link(source.toStdString(), checksumFile.toStdString(), failed);
             return !failed;
         },
         original},
    };
    form->ChecksumBox->setChecked(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(checksumFile);
        if (!c.make()) {
            ADD_FAILURE() << "cannot make it here";
            continue;
        }
        dialogs.clear();
        dialogs.answer(Answer::No);
        EXPECT_TRUE(split().isEmpty());
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].form, MessageForm::Warning);
        EXPECT_EQ(dialogs.messages[0].caption, "Warning");
        EXPECT_EQ(dialogs.messages[0].defaultButton, corvane::DefaultButton::No);
        EXPECT_EQ(dialogs.messages[0].text, corvane::replaceChecksumFileQuestion(checksumFile, "movie.avi"));
        EXPECT_FALSE(QFile::exists(source + "_part_1.avi"));
        EXPECT_EQ(readAll(checksumFile), c.bytes);

        dialogs.clear();
        dialogs.answer(Answer::Yes);
        ASSERT_EQ(split().size(), 11);
        EXPECT_EQ(readAll(source), original);
        EXPECT_EQ(corvane::readChecksumFile(checksumFile).size(), 12);
        EXPECT_TRUE(form->isEnabled());
        for (int k = 1; k <= 11; ++k)
            QFile::remove(source + "_part_" + QString::number(k) + ".avi");
    }
    // The set's own earlier checksum file is replaced without a question.
    dialogs.clear();
    ASSERT_EQ(split().size(), 11);
    EXPECT_TRUE(dialogs.messages.empty());
}

// A second split of the same file into bigger parts would leave the first
// split's higher parts beside the new ones: it asks first (Yes deletes them,
// the default), and a merge then finds the new set alone. No changes nothing.
TEST_F(ChecksumPages, ASecondSplitIntoFewerPartsAsksBeforeItLeavesAMixedSet)
{
    ASSERT_EQ(splitWithChecksums().size(), 11);
    const QByteArray lastPartBefore = readAll(source + "_part_11.avi");
    const QByteArray checksumsBefore = readAll(checksumFile);
    const QString question = "The folder \"" + dir.path() + "\" holds 5 parts of an earlier split of \"movie.avi\", "
                             "numbered above the 6 parts this split makes (7 to 11). Left there, they would be "
                             "joined with the new parts. Delete them?";
    dialogs.clear();
    dialogs.answer(Answer::No);
    form->InBytes->setText("200");
    form->BitBtn4->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, question);
    EXPECT_EQ(dialogs.messages[0].caption, "Warning");
    EXPECT_EQ(dialogs.messages[0].defaultButton, corvane::DefaultButton::Yes);
    EXPECT_EQ(readAll(source + "_part_1.avi"), original.left(100));
    EXPECT_EQ(readAll(source + "_part_11.avi"), lastPartBefore);
    EXPECT_EQ(readAll(checksumFile), checksumsBefore);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(busy->isVisible());

    dialogs.clear();
    dialogs.answer(Answer::Yes);
    form->BitBtn4->click();
    EXPECT_EQ(shown(), QStringList{question});
    for (int k = 7; k <= 11; ++k)
        EXPECT_FALSE(QFile::exists(source + "_part_" + QString::number(k) + ".avi")) << k;
    ASSERT_TRUE(QFile::remove(source));
    merge(source + "_part_1.avi");
    EXPECT_EQ(form->SetSummary->text(), "6 parts, 1040 bytes, checksums present");
    EXPECT_EQ(shown().last(), kDone + source);
    EXPECT_EQ(readAll(source), original);
}

// An earlier split's checksum file stays until the new set is whole: a split
// without checksums removes it once its parts are written; a cancelled one
// leaves it, says which parts it left, and the merge of that mixed set is
// then no success.
TEST_F(ChecksumPages, AnEarlierChecksumFileGoesOnlyWhenTheNewSetIsWhole)
{
    ASSERT_EQ(splitWithChecksums().size(), 11);
    ASSERT_TRUE(QFile::exists(checksumFile));
    form->ChecksumBox->setChecked(false);
    original = corvane::test::patternBytes(10 * 100 + 40, 6);
    corvane::test::writeAll(source, original);
    const QStringList parts = split();
    EXPECT_FALSE(QFile::exists(checksumFile));
    ASSERT_TRUE(QFile::remove(source));
    merge(parts[0]);
    EXPECT_EQ(shown().last(), kDone + source);
    EXPECT_EQ(readAll(source), original);

    // Cancelled while the first part is written, with the box on.
    ASSERT_EQ(splitWithChecksums().size(), 11);
    const QByteArray checksums = readAll(checksumFile);
    corvane::test::writeAll(source, corvane::test::patternBytes(10 * 100 + 40, 7));
    dialogs.clear();
    QTimer::singleShot(0, busy, [this] { QTimer::singleShot(0, busy, [this] { busy->BitBtn1->click(); }); });
    EXPECT_EQ(split().size(), 1);
    EXPECT_EQ(shown(), (QStringList{"Operation Aborted.",
                                    "Only part 1 of the 11 parts was written before the split stopped. Parts 2 to 11 "
                                    "beside them are left from an earlier split: together they are not one file."}));
    EXPECT_EQ(readAll(checksumFile), checksums);
    dialogs.clear();
    merge(parts[0]);
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().form, MessageForm::Error);
    EXPECT_TRUE(dialogs.messages.back().text.contains("part 1 of 11")) << dialogs.messages.back().text.toStdString();
}
