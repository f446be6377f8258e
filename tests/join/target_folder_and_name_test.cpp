// The join pages' target: a folder the desktop cannot show is named in a
// message, the join-any page proposes a target name until one is chosen, and
// the auto-merge page's merged file can go to another folder.
#include "page_fixture.h"
#include "platform/sha256.h"
#include "split/checksumfile.h"
#include "support/qt_printers.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

struct TargetFolderAndName : corvane::test::JoinPageTest {};

} // namespace

TEST_F(TargetFolderAndName, AFolderTheDesktopCannotShowIsNamedInAMessage)
{
    dialogs.foldersCanBeShown = false;
    const QString target = dir.file("out.bin");
    dialogs.chooseFile(target);
    form->BitBtn21->click();
    form->BitBtn38->click();

    const QString part = dir.write("movie.avi_part_1.avi", "ab");
    dir.write("movie.avi_part_2.avi", "cd");
    dialogs.chooseFile(part);
    form->BitBtn26->click();
    form->BitBtn36->click();

    const QString expected =
        "The folder \"" + dir.path() + "\" cannot be shown: this desktop has no program to open folders with.";
    EXPECT_EQ(dialogs.openedFolders, QStringList({dir.path(), dir.path()}));
    ASSERT_EQ(dialogs.messages.size(), 2u);
    for (const auto &shown : dialogs.messages) {
        EXPECT_EQ(shown.form, corvane::MessageForm::Plain);
        EXPECT_EQ(shown.text, expected);
    }

    // Shown: no message.
    dialogs.clear();
    dialogs.foldersCanBeShown = true;
    form->BitBtn38->click();
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(TargetFolderAndName, TheTargetDialogProposesTheFirstFilesNameWithoutItsPartSuffix)
{
    const QString first = dir.write("movie.avi_part_1.avi", "ab");
    const QString second = dir.write("movie.avi_part_2.avi", "cd");

    // An empty list proposes nothing.
    dialogs.cancelFileDialog();
    form->BitBtn21->click();
    EXPECT_TRUE(dialogs.fileDialogs.back().fileName.isEmpty());

    dialogs.chooseFiles({first, second});
    form->BitBtn19->click();
    dialogs.cancelFileDialog();
    form->BitBtn21->click();
    EXPECT_EQ(dialogs.fileDialogs.back().fileName, dir.file("movie.avi"));
    EXPECT_EQ(dialogs.fileDialogs.back().initialDir, dir.path());
    EXPECT_TRUE(form->Edit3->text().isEmpty());

    // Once a target is chosen, the dialog starts from it.
    const QString chosen = dir.file("elsewhere.bin");
    dialogs.chooseFile(chosen);
    form->BitBtn21->click();
    dialogs.cancelFileDialog();
    form->BitBtn21->click();
    EXPECT_EQ(dialogs.fileDialogs.back().fileName, chosen);
    EXPECT_EQ(form->Edit3->text(), chosen);

    // A first file without a part suffix would propose itself: only its folder.
    form->Edit3->clear();
    form->BitBtn22->click();
    const QString plain = dir.write("notes.txt", "x");
    dialogs.chooseFile(plain);
    form->BitBtn19->click();
    dialogs.chooseFile(first);
    form->BitBtn19->click();
    dialogs.cancelFileDialog();
    form->BitBtn21->click();
    EXPECT_TRUE(dialogs.fileDialogs.back().fileName.isEmpty());
    EXPECT_EQ(dialogs.fileDialogs.back().initialDir, dir.path());
    EXPECT_TRUE(dialogs.scriptUsedUp());
}

// Parts on a stick are merged onto another disk: "Target Folder" moves the
// merged file to a chosen folder under the name the parts give it, and the
// set's checksum file is still read beside the parts.
TEST_F(TargetFolderAndName, TheAutoMergePagesTargetFolderKeepsTheMergedName)
{
    QPushButton *button = form->TargetFolderButton;
    EXPECT_EQ(button->text(), "Target Folder");
    EXPECT_EQ(button->accessibleName(), "Target Folder");
    EXPECT_FALSE(button->isEnabled());

    const QByteArray bytes = "abcdefgh";
    const QString first = dir.write("movie.avi_part_1.avi", bytes.left(5));
    dir.write("movie.avi_part_2.avi", bytes.mid(5));
    corvane::test::TempFolder other;
    dialogs.chooseFile(first);
    form->BitBtn26->click();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->accessibleDescription(), "The merged file goes to " + dir.path());

    // Cancelled: nothing changes. Chosen: the folder changes, the name stays.
    dialogs.chooseFolderResult(QString());
    button->click();
    EXPECT_EQ(form->Edit5->text(), dir.file("movie.avi"));
    const QString folder = other.path().chopped(1); // as the chooser gives it
    dialogs.chooseFolderResult(folder);
    button->click();
    EXPECT_EQ(form->Edit5->text(), other.file("movie.avi"));
    EXPECT_EQ(button->accessibleDescription(), "The merged file goes to " + other.path());

    dialogs.answer(corvane::Answer::Yes);
    form->BitBtn27->click();
    EXPECT_EQ(corvane::test::readAll(other.file("movie.avi")), bytes);
    EXPECT_FALSE(QFile::exists(dir.file("movie.avi")));
    EXPECT_EQ(dialogs.messageTexts().last(), "Target File Created: " + other.file("movie.avi"));

    // A checksum file beside the parts that a part no longer matches.
    QFile::remove(other.file("movie.avi"));
    corvane::writeChecksumFile(dir.file("movie.avi.sha256"),
                               {{"movie.avi_part_1.avi", corvane::sha256Of("abcdX")},
                                {"movie.avi_part_2.avi", corvane::sha256Of(bytes.mid(5))},
                                {"movie.avi", corvane::sha256Of(bytes)}});
    dialogs.clear();
    dialogs.answer(corvane::Answer::Yes);
    form->BitBtn27->click();
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().form, corvane::MessageForm::Error);
    EXPECT_TRUE(dialogs.messages.back().text.contains("part 1 of 2")) << dialogs.messages.back().text.toStdString();

    // A new set goes beside its parts again.
    dialogs.chooseFile(first);
    form->BitBtn26->click();
    EXPECT_EQ(form->Edit5->text(), dir.file("movie.avi"));
}
