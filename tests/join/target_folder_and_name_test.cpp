// The join pages' target: a folder the desktop cannot show is named in a
// message, and the join-any page proposes a target name until one is chosen.
#include "page_fixture.h"
#include "support/qt_printers.h"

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
    dialogs.chooseFiles({plain, first});
    form->BitBtn19->click();
    dialogs.cancelFileDialog();
    form->BitBtn21->click();
    EXPECT_TRUE(dialogs.fileDialogs.back().fileName.isEmpty());
    EXPECT_EQ(dialogs.fileDialogs.back().initialDir, dir.path());
    EXPECT_TRUE(dialogs.scriptUsedUp());
}
