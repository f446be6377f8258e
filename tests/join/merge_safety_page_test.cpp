// The ways a merge could destroy the file it replaces, through the pages: a
// list gone stale, a set with parts missing over the original, a set that
// does not match its checksum file. Each leaves the original as it was.
#include "join/joinengine.h"
#include "join/joinpreflight.h"
#include "join/setcheck.h"
#include "page_fixture.h"
#include "support/error_text.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using corvane::Answer;
using corvane::DefaultButton;
using corvane::MessageForm;
using corvane::test::readAll;

namespace {

struct MergeSafety : corvane::test::JoinPageTest {
    QByteArray original = corvane::test::patternBytes(10 * 100 + 40, 9);
    QString source = dir.file("movie.avi");

    // The original and its parts of 100 bytes (11 of them), beside it.
    QStringList splitBesideTheOriginal()
    {
        corvane::test::writeAll(source, original);
        QStringList parts;
        for (int k = 1; k * 100 - 100 < original.size(); ++k) {
            parts << source + "_part_" + QString::number(k) + ".avi";
            corvane::test::writeAll(parts.last(), original.mid((k - 1) * 100, 100));
        }
        return parts;
    }
    void openFirstPart(const QString &path)
    {
        form->AutoMerge1Click();
        dialogs.chooseFile(path);
        form->BitBtn26->click();
    }
    void writeChecksums(const QStringList &parts)
    {
        QList<corvane::ChecksumLine> lines;
        for (const QString &part : parts)
            lines << corvane::ChecksumLine{QFileInfo(part).fileName(), corvane::sha256Of(readAll(part))};
        lines << corvane::ChecksumLine{QStringLiteral("movie.avi"), corvane::sha256Of(original)};
        corvane::writeChecksumFile(corvane::checksumFilePath(source), lines);
    }
    QStringList folderEntries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

} // namespace

// The parts were moved away after "Open File": the join is refused at the
// first part, after the questions and before the original is deleted.
TEST_F(MergeSafety, AStaleListLeavesTheOriginalUntouched)
{
    const QStringList parts = splitBesideTheOriginal();
    openFirstPart(parts[0]);
    ASSERT_EQ(form->ListBox2->count(), parts.size());
    ASSERT_TRUE(QDir().mkdir(dir.file("moved")));
    for (const QString &part : parts)
        ASSERT_TRUE(QFile::rename(part, dir.file("moved/") + QFileInfo(part).fileName()));
    const QStringList before = folderEntries();

    dialogs.answer(Answer::Yes); // confirmation
    dialogs.answer(Answer::Yes); // overwrite warning
    form->BitBtn27->click();
    EXPECT_EQ(dialogs.failureReports,
              QStringList({"Cannot open file \"" + parts[0] + "\". " + corvane::test::missingFileReason() + "."}));
    EXPECT_EQ(readAll(source), original);
    EXPECT_EQ(folderEntries(), before);
    EXPECT_TRUE(form->BitBtn27->isEnabled());
    EXPECT_TRUE(form->ProgressBar2->isHidden());
}

// A split closed part way left parts 1 to 7, all of one size: the mixed-size
// check has nothing to say, but they hold less than the original.
TEST_F(MergeSafety, AnIncompleteSetOverTheOriginalWarnsWithNoAsDefault)
{
    const QStringList parts = splitBesideTheOriginal();
    for (int k = 8; k <= parts.size(); ++k)
        ASSERT_TRUE(QFile::remove(parts[k - 1]));
    openFirstPart(parts[0]);
    ASSERT_EQ(form->ListBox2->count(), 7);
    EXPECT_EQ(form->SetSummary->text(), "7 parts, 700 bytes");

    dialogs.answer(Answer::Yes); // confirmation
    dialogs.answer(Answer::No);  // the size warning
    form->BitBtn27->click();
    const QString warning = corvane::targetSizeWarningText(source, {original.size(), 7, 700});
    EXPECT_EQ(warning, "The file \"" + source + "\" holds 1040 bytes, but the 7 files to be joined hold 700 bytes "
                                                "together. Some parts may be missing. Replace it anyway?");
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].form, MessageForm::Warning);
    EXPECT_EQ(dialogs.messages[1].caption, "Warning");
    EXPECT_EQ(dialogs.messages[1].text, warning);
    EXPECT_EQ(dialogs.messages[1].defaultButton, DefaultButton::No);
    EXPECT_EQ(readAll(source), original);
    EXPECT_TRUE(dialogs.failureReports.isEmpty());

    // Yes goes on to the overwrite warning, whose default stays Yes.
    dialogs.clear();
    for (int i = 0; i < 3; ++i)
        dialogs.answer(Answer::Yes);
    form->BitBtn27->click();
    EXPECT_EQ(dialogs.messageTexts(), QStringList({corvane::joinConfirmationText(source), warning,
                                                   corvane::joinOverwriteText(source),
                                                   "Target File Created: " + source}));
    EXPECT_EQ(dialogs.messages[2].defaultButton, DefaultButton::Yes);
    EXPECT_EQ(readAll(source), original.left(700));
}

TEST_F(MergeSafety, TheJoinAnyPageWarnsTooAndNoKeepsTheTarget)
{
    const QString target = dir.write("joined.bin", "0123456789");
    const QStringList sources{dir.write("a.bin", "abc"), dir.write("b.bin", "de")};
    form->JoinAnyFiles1Click();
    dialogs.chooseFiles(sources);
    form->BitBtn19->click();
    dialogs.chooseFile(target);
    form->BitBtn21->click();
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::No);
    form->BitBtn20->click();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, corvane::targetSizeWarningText(target, {10, 2, 5}));
    EXPECT_EQ(dialogs.messages[1].defaultButton, DefaultButton::No);
    EXPECT_EQ(readAll(target), "0123456789");
}

// The target's folder went away after the target was chosen: refused before
// anything is made, with the create's own failure.
TEST_F(MergeSafety, ATargetFolderThatCannotTakeTheFileIsRefusedBeforeAnythingIsDeleted)
{
    const QStringList sources{dir.write("a.bin", "abc"), dir.write("b.bin", "de")};
    const QString folder = dir.folder("out");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString target = folder + "joined.bin";
    form->JoinAnyFiles1Click();
    dialogs.chooseFiles(sources);
    form->BitBtn19->click();
    dialogs.chooseFile(target);
    form->BitBtn21->click();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    dialogs.answer(Answer::Yes);
    form->BitBtn20->click();
    EXPECT_EQ(dialogs.failureReports, QStringList({"Cannot create file \"" + target + "\". "
                                                   + corvane::test::missingFolderReason() + "."}));
    EXPECT_FALSE(QDir(folder).exists());
    EXPECT_TRUE(form->BitBtn20->isEnabled());
}

TEST_F(MergeSafety, ThePageShowsTheSetItFoundOnEveryOpenFile)
{
    const QStringList parts = splitBesideTheOriginal();
    EXPECT_TRUE(form->SetSummary->text().isEmpty());
    openFirstPart(parts[0]);
    EXPECT_EQ(form->SetSummary->text(), "11 parts, 1040 bytes");
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(form->SetSummary);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Parts found");
    EXPECT_EQ(accessible->text(QAccessible::Description), "11 parts, 1040 bytes");

    writeChecksums(parts);
    openFirstPart(parts[0]);
    EXPECT_EQ(form->SetSummary->text(), "11 parts, 1040 bytes, checksums present");

    // A refused choice empties the page, the summary with it.
    openFirstPart(parts[1]);
    EXPECT_TRUE(form->SetSummary->text().isEmpty());
    EXPECT_TRUE(accessible->text(QAccessible::Description).isEmpty());
}

// The checksum file lists 11 parts; part 9 is gone, so discovery stops at 8.
// The missing part is named and nothing is asked or changed.
TEST_F(MergeSafety, APartMissingFromASetWithChecksumsIsNamed)
{
    const QStringList parts = splitBesideTheOriginal();
    writeChecksums(parts);
    ASSERT_TRUE(QFile::remove(parts[8]));
    openFirstPart(parts[0]);
    ASSERT_EQ(form->ListBox2->count(), 8);
    const QStringList before = folderEntries();
    form->BitBtn27->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].form, MessageForm::Error);
    EXPECT_EQ(dialogs.messages[0].caption, "Error");
    EXPECT_TRUE(dialogs.messages[0].text.startsWith("The part \"" + parts[8] + "\" is missing. The checksum file \""
                                                    + source + ".sha256\" lists 11 parts"))
        << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(readAll(source), original);
    EXPECT_EQ(folderEntries(), before);
    EXPECT_TRUE(dialogs.failureReports.isEmpty());
}
