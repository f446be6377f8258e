#include "join/joinchecks.h"
#include "support/error_text.h"
#include "join/joinengine.h"
#include "join/joinpreflight.h"
#include "join/setcheck.h"
#include "join/splitsetfit.h"
#include "page_fixture.h"
#include "platform/paths.h"
#include "platform/system.h"

#include <QFile>
#include <QMap>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>

using corvane::Answer;
using corvane::MessageForm;
using corvane::test::readAll;

namespace {

const char *kNotFirstPart =
    "This file doesn't contain the substring \"_part_1\" suffix. Please, select the first part file!";

struct AutoMergePage : corvane::test::JoinPageTest {
    // Writes the parts of `bytes` split into `partSize` pieces beside the
    // source's name (source + "_part_" + k + its extension), leaving out the
    // numbers in `skip`. Returns the part names in order, skipped ones included.
    QStringList writeParts(const QString &source, const QByteArray &bytes, qint64 partSize, QList<int> skip = {})
    {
        const QString ext = corvane::path::extractFileExt(source);
        QStringList names;
        for (qint64 offset = 0, k = 1; offset < bytes.size(); offset += partSize, ++k) {
            names << source + "_part_" + QString::number(k) + ext;
            if (!skip.contains(int(k)))
                corvane::test::writeAll(names.last(), bytes.mid(offset, partSize));
        }
        return names;
    }

    void openFirstPart(const QString &path)
    {
        dialogs.chooseFile(path);
        form->BitBtn26->click();
    }

    void expectEmptyPage()
    {
        EXPECT_TRUE(form->Edit4->text().isEmpty());
        EXPECT_EQ(form->ListBox2->count(), 0);
        EXPECT_TRUE(form->Edit5->text().isEmpty());
        EXPECT_TRUE(form->BitBtn36->isHidden());
    }

    void expectIdlePage()
    {
        EXPECT_TRUE(form->BitBtn26->isEnabled());
        EXPECT_TRUE(form->BitBtn27->isEnabled());
        EXPECT_TRUE(form->ProgressBar2->isHidden());
        EXPECT_TRUE(form->updatesEnabled());
    }
};

} // namespace

TEST_F(AutoMergePage, ControlsCaptionsAndDialogAtStart)
{
    EXPECT_EQ(form->Label9->text(),
              "Use this ONLY to merge files previously splitted with \"Auto-split on specified byte\". ");
    EXPECT_EQ(form->Label10->text(), "To merge files not produced by this program, use the \"Join (Any Files)\" ");
    EXPECT_EQ(form->Label8->text(), "Select the First Part File (the starting part, labelled as \"_part_1\"");
    EXPECT_EQ(form->Label11->text(), "All parts:");
    EXPECT_EQ(form->Label12->text(), "Output (merged) file name:");
    EXPECT_EQ(form->BitBtn26->text(), "Open File");
    EXPECT_EQ(form->BitBtn27->text(), "Join Files");
    EXPECT_EQ(form->BitBtn36->text(), "Open Target Folder");
    EXPECT_TRUE(form->Edit4->isReadOnly());
    EXPECT_TRUE(form->Edit5->isReadOnly());
    EXPECT_EQ(form->ListBox2->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_FALSE(form->ListBox2->accessibleName().isEmpty());
    expectEmptyPage();
    expectIdlePage();

    dialogs.cancelFileDialog();
    form->BitBtn26->click();
    ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
    EXPECT_EQ(dialogs.fileDialogs[0].kind, corvane::FileDialog::Kind::Open);
    EXPECT_EQ(dialogs.fileDialogs[0].filter, "All Files (*.*)|*.*");
    EXPECT_TRUE(dialogs.fileDialogs[0].allowMultiSelect);
}

TEST_F(AutoMergePage, ASplitSetIsFoundAndMergedBackIntoItsSourceByteForByte)
{
    const QString source = dir.file("movie.avi");
    const QByteArray bytes = corvane::test::patternBytes(12 * 1000 + 5);
    corvane::test::writeAll(source, bytes);
    const QStringList parts = writeParts(source, bytes, 1000);
    ASSERT_EQ(parts.size(), 13);

    openFirstPart(parts.first());
    EXPECT_EQ(form->Edit4->text(), parts.first());
    EXPECT_EQ(itemsOf(form->ListBox2), parts);
    EXPECT_EQ(form->Edit5->text(), source);
    EXPECT_FALSE(form->BitBtn36->isHidden());

    // The split file is still there (as large as the parts together).
    corvane::test::writeAll(source, QByteArray(bytes.size(), 'x'));
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::Yes);
    // The first refresh comes after the buttons are disabled and before the
    // bar is set up.
    bool checkedDuringRun = false;
    atNextEvents([&] {
        checkedDuringRun = true;
        EXPECT_FALSE(form->BitBtn26->isEnabled());
        EXPECT_FALSE(form->BitBtn27->isEnabled());
        EXPECT_TRUE(form->ProgressBar2->isHidden());
    });
    dialogs.onMessage = [&](const corvane::test::ShownMessage &m) {
        if (m.form == MessageForm::Plain)
            expectIdlePage();
    };
    form->BitBtn27->click();

    EXPECT_TRUE(checkedDuringRun);
    EXPECT_EQ(readAll(source), bytes);
    EXPECT_EQ(shown(), QStringList({corvane::joinConfirmationText(source), corvane::joinOverwriteText(source),
                                    "Target File Created: " + source}));
    EXPECT_TRUE(dialogs.failureReports.isEmpty());
    expectIdlePage();
    // The set stays loaded and can be joined again.
    EXPECT_EQ(itemsOf(form->ListBox2), parts);
}

TEST_F(AutoMergePage, DiscoveryStopsAtTheFirstMissingNumber)
{
    const QString source = dir.file("data.bin");
    const QStringList parts = writeParts(source, "aabbccdd", 2, {3});
    openFirstPart(parts[0]);
    EXPECT_EQ(itemsOf(form->ListBox2), parts.mid(0, 2));

    dialogs.answer(Answer::Yes); // no warning: nothing at the merged name
    form->BitBtn27->click();
    EXPECT_EQ(readAll(source), "aabb");
    EXPECT_EQ(dialogs.messages.size(), 2u);
}

TEST_F(AutoMergePage, AChosenPartTwelveIsRefusedBeforeAnyQuestion)
{
    const QString source = dir.file("movie.avi");
    QByteArray bytes;
    for (int k = 1; k <= 22; ++k)
        bytes += QByteArray::number(k % 10);
    QStringList parts = writeParts(source, bytes.left(21), 1);
    openFirstPart(parts[11]);
    EXPECT_EQ(itemsOf(form->ListBox2), QStringList({parts[11]}));
    EXPECT_EQ(form->Edit5->text(), parts[11]);
    form->BitBtn27->click();
    EXPECT_EQ(shown(), QStringList({"Nothing to join - only one part available ..."}));

    // With a part 22 as well, the merged name is the first listed part.
    parts = writeParts(source, bytes, 1);
    dialogs.clear();
    openFirstPart(parts[11]);
    EXPECT_EQ(itemsOf(form->ListBox2), QStringList({parts[11], parts[21]}));
    form->BitBtn27->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].form, MessageForm::Plain);
    EXPECT_EQ(dialogs.messages[0].text, corvane::mergedNameIsPartText());
    EXPECT_EQ(readAll(parts[11]), "2");
    EXPECT_EQ(readAll(parts[21]), "2");
}

TEST_F(AutoMergePage, AMergedNameThatIsAPartUnderAnotherPathIsRefused)
{
    // QFile::link makes a shortcut file on Windows, not a link.
    if (corvane::kWindowsBuild)
        GTEST_SKIP() << "symbolic links are a POSIX case";
    const QString source = dir.file("a.bin");
    const QStringList parts = writeParts(source, "xy", 1);
    ASSERT_TRUE(QFile::link(parts[0], source));
    openFirstPart(parts[0]);
    EXPECT_EQ(form->Edit5->text(), source);
    form->BitBtn27->click();
    EXPECT_EQ(shown(), QStringList({corvane::mergedNameIsPartText()}));
    EXPECT_EQ(readAll(parts[0]), "x");
}

TEST_F(AutoMergePage, ASetWithoutExtensionIsListedButNotJoined)
{
    const QString source = dir.file("data");
    const QStringList parts = writeParts(source, "abcd", 2);
    EXPECT_EQ(parts[0], source + "_part_1");
    openFirstPart(parts[0]);
    EXPECT_EQ(itemsOf(form->ListBox2), parts);
    EXPECT_EQ(form->Edit5->text(), source);
    form->BitBtn27->click();
    EXPECT_EQ(shown(), QStringList({"Error - Target File Extension Missing! "}));
    EXPECT_FALSE(QFile::exists(source));
}

TEST_F(AutoMergePage, OpenFileEmptiesThePageFirstAndRefusesWhatIsNotAFirstPart)
{
    const QString source = dir.file("movie.avi");
    const QStringList parts = writeParts(source, "abcd", 2);
    const QString upper = dir.write("movie.avi_PART_1.avi", "x");
    const struct {
        QString chosen;
        const char *message;
    } cases[] = {
        {upper, kNotFirstPart},
        {parts[1], kNotFirstPart},
        {dir.file("missing_part_1.avi"), "File Doesn't Exists! You must select existing file!"},
        {dir.path(), "File Doesn't Exists! You must select existing file!"},
    };
    for (const auto &c : cases) {
        openFirstPart(parts[0]);
        ASSERT_EQ(form->ListBox2->count(), 2);
        dialogs.clear();
        openFirstPart(c.chosen);
        EXPECT_EQ(shown(), QStringList({c.message})) << c.chosen.toStdString();
        expectEmptyPage();
    }
    // Cancelling the dialog leaves a loaded set as it is.
    openFirstPart(parts[0]);
    dialogs.cancelFileDialog();
    form->BitBtn26->click();
    EXPECT_EQ(itemsOf(form->ListBox2), parts);
    EXPECT_EQ(form->Edit5->text(), source);
}

TEST_F(AutoMergePage, OpenTargetFolderShowsTheMergedFilesFolder)
{
    const QStringList parts = writeParts(dir.file("movie.avi"), "abcd", 2);
    openFirstPart(parts[0]);
    form->BitBtn36->click();
    EXPECT_EQ(dialogs.openedFolders, QStringList({dir.path()}));
}

// A part gone since the set was listed is found before anything is written.
TEST_F(AutoMergePage, AJoinWithAPartGoneCreatesNothingAndLeavesAUsablePage)
{
    const QString source = dir.file("movie.avi");
    const QStringList parts = writeParts(source, "aabbcc", 2);
    openFirstPart(parts[0]);
    ASSERT_TRUE(QFile::remove(parts[1]));

    dialogs.answer(Answer::Yes);
    form->BitBtn27->click();
    EXPECT_EQ(dialogs.failureReports,
              QStringList({"Cannot open file \"" + parts[1] + "\". " + corvane::test::missingFileReason() + "."}));
    EXPECT_FALSE(QFile::exists(source));
    expectIdlePage();

    // The page can join again once the part is back.
    corvane::test::writeAll(parts[1], "bb");
    dialogs.answer(Answer::Yes);
    form->BitBtn27->click();
    EXPECT_EQ(readAll(source), "aabbcc");
    EXPECT_EQ(shown().last(), "Target File Created: " + source);
}

// A file split into 100-byte parts and then again into 700-byte parts: the
// second split leaves parts 6 to 32 of the first in place, and discovery
// lists them all. "Join Files" warns first, naming part 5, the first part
// that a single split would not have made; No changes nothing.
TEST_F(AutoMergePage, PartsOfTwoSplitsAreJoinedOnlyAfterAWarning)
{
    const QByteArray bytes = corvane::test::patternBytes(3100, 4);
    const QString source = dir.write("movie.avi", bytes);
    form->Autosplit1Click();
    dialogs.chooseFile(source);
    form->BitBtn3->click();
    form->InBytes->setText("100");
    form->BitBtn4->click();
    // Split again into fewer parts, whose earlier higher parts come back
    // later (copied in from elsewhere): a mix of two splits.
    QMap<QString, QByteArray> higher;
    for (int k = 6; k <= 32; ++k)
        higher.insert(source + "_part_" + QString::number(k) + ".avi", readAll(source + "_part_" + QString::number(k) + ".avi"));
    dialogs.answer(Answer::Yes); // delete the earlier split's higher parts
    form->InBytes->setText("700");
    form->BitBtn4->click();
    for (auto part = higher.cbegin(); part != higher.cend(); ++part)
        corvane::test::writeAll(part.key(), part.value());
    ASSERT_TRUE(dialogs.failureReports.isEmpty());
    const QString part1 = source + "_part_1.avi";
    const QString part5 = source + "_part_5.avi";
    openFirstPart(part1);
    const QStringList parts = itemsOf(form->ListBox2);
    ASSERT_EQ(parts.size(), 32); // the first split ended with an empty part 32
    dialogs.clear();

    dialogs.answer(Answer::No);
    form->BitBtn27->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].form, MessageForm::Warning);
    EXPECT_EQ(dialogs.messages[0].caption, "Warning");
    EXPECT_EQ(dialogs.messages[0].text, corvane::mixedSetWarningText({part5, 300, 700}));
    EXPECT_EQ(readAll(source), bytes);
    expectIdlePage();

    // Yes: the join asks as always and writes what is listed. The listed
    // parts hold more than the split file, which is asked about too.
    dialogs.clear();
    for (int i = 0; i < 4; ++i)
        dialogs.answer(Answer::Yes);
    form->BitBtn27->click();
    QByteArray listed;
    for (const QString &part : parts)
        listed += readAll(part);
    EXPECT_EQ(shown(), QStringList({corvane::mixedSetWarningText({part5, 300, 700}),
                                    corvane::joinConfirmationText(source),
                                    corvane::targetSizeWarningText(source, {3100, 32, 3100 + 26 * 100}),
                                    corvane::joinOverwriteText(source), "Target File Created: " + source}));
    EXPECT_EQ(readAll(source), listed);
}

TEST_F(AutoMergePage, ALastPartLargerThanTheFirstIsNamedInTheWarning)
{
    const QStringList parts{dir.write("a.bin_part_1.bin", "aa"), dir.write("a.bin_part_2.bin", "bb"),
                            dir.write("a.bin_part_3.bin", "ccc")};
    openFirstPart(parts[0]);
    dialogs.answer(Answer::No);
    form->BitBtn27->click();
    EXPECT_EQ(shown(), QStringList({corvane::mixedSetWarningText({parts[2], 3, 2})}));
    EXPECT_FALSE(QFile::exists(dir.file("a.bin")));
}
