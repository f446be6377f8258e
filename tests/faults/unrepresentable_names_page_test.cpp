// Names whose bytes are not valid UTF-8 reach the program as text with
// U+FFFD, which names no file or a different one. Wherever such a path comes
// in (a dialog's answer, a drop, merge discovery, a part name) it is refused
// with a plain message that names it, and nothing on the pages or on disk
// changes.
#include "page_check_fixture.h"
#include "page_commands.h"

#include "platform/filenames.h"
#include "widgets/pixelprogressbar.h"
#include "support/drops.h"
#include "support/special_files.h"
#include "manualjoin/editorview.h"
#include "manualsplit/largetextview.h"

#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using corvane::MessageForm;
using corvane::unrepresentableNameMessage;
namespace test = corvane::test;

namespace {

struct NamesPage : test::PageCheckTest {
    test::PageCommands pages{*form, dialogs};
    QString badFile, badFolder, badPart;

    void SetUp() override
    {
        if (!test::specialFilesExist())
            GTEST_SKIP() << "file names here are not bytes";
        PageCheckTest::SetUp();
        badFile = test::makeFileNamedByBytes(dir.path(), "caf\xe9.txt", "caf\xe9\r\n");
        badFolder = test::makeFolderNamedByBytes(dir.path(), "d\xe9");
        badPart = test::makeFileNamedByBytes(dir.path(), "x\xe9.avi_part_1.avi", "x");
        ASSERT_FALSE(badFile.isEmpty() || badFolder.isEmpty() || badPart.isEmpty());
    }

    // What the pages hold and what the folder holds.
    QStringList state() const
    {
        QStringList files;
        for (QDirIterator it(dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            files << it.next() + ":" + QString::number(it.fileInfo().size());
        files.sort();
        return {form->Edit1->text(), form->Edit8->text(), form->Edit4->text(),
                itemsOf(form->ListBox2), form->Edit5->text(), itemsOf(form->ListBox1), form->Edit3->text(),
                form->OpenDialog1.fileName, form->OpenDialog2.fileName, QString::number(form->SplitOffset),
                QString::number(form->PartCounter), QString::number(form->SynEdit1->selLength()),
                form->SynEdit3->lines().join("|"), form->Memo1->toPlainText(), files.join("|")};
    }
    static QString itemsOf(const QListWidget *list)
    {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
        return items.join("|");
    }
    QList<QUrl> urlsOf(const QStringList &paths) const
    {
        QList<QUrl> urls;
        for (const QString &path : paths) // as a file manager sends them: the raw bytes, percent-encoded
            urls << QUrl::fromEncoded("file://" + QUrl::toPercentEncoding(QFile::encodeName(path), "/"));
        return urls;
    }
    void expectRefused(const QString &path)
    {
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].form, MessageForm::Plain);
        EXPECT_EQ(dialogs.messages[0].text, unrepresentableNameMessage(path));
        EXPECT_TRUE(dialogs.failureReports.isEmpty());
    }
};

struct RefusedName {
    const char *name;
    // Gives the page the bad path; returns the path the message names.
    std::function<QString(NamesPage &)> give;
};

void PrintTo(const RefusedName &c, std::ostream *out) { *out << c.name; }

const RefusedName kRefusedNames[] = {
    {"AutoSplitOpenFile",
     [](NamesPage &t) {
         t.form->Autosplit1Click();
         t.dialogs.chooseFile(t.badFile);
         t.form->BitBtn3->click();
         return t.badFile;
     }},
    {"AutoSplitOutputFolder",
     [](NamesPage &t) {
         t.form->Autosplit1Click();
         t.dialogs.chooseFolderResult(t.badFolder);
         t.form->BitBtn41->click();
         return t.badFolder;
     }},
    {"AutoMergeOpenFile",
     [](NamesPage &t) {
         t.pages.openFirstPart(t.badPart);
         return t.badPart;
     }},
    {"JoinAnySourceFilesAmongOthers",
     [](NamesPage &t) {
         t.form->JoinAnyFiles1Click();
         t.dialogs.chooseFiles({t.dir.file("notes.txt"), t.badFile});
         t.form->BitBtn19->click();
         return t.badFile;
     }},
    {"JoinAnyTargetInABadFolder",
     [](NamesPage &t) {
         t.form->JoinAnyFiles1Click();
         t.dialogs.chooseFile(t.badFolder + "/joined.bin");
         t.form->BitBtn21->click();
         return t.badFolder + "/joined.bin";
     }},
    {"ManualSplitOpenFile",
     [](NamesPage &t) {
         t.form->ManualSplitPoints1Click();
         t.dialogs.chooseFile(t.badFile);
         t.form->BitBtn1->click();
         return t.badFile;
     }},
    {"ManualSplitPieceInABadFolder",
     [](NamesPage &t) {
         t.form->ManualSplitPoints1Click();
         t.dialogs.chooseFile(t.badFolder + "/piece.txt");
         t.form->BitBtn2->click();
         return t.badFolder + "/piece.txt";
     }},
    {"ManualJoinAddFile",
     [](NamesPage &t) {
         t.pages.addToTheEnd(t.badFile);
         return t.badFile;
     }},
    {"ManualJoinSaveInABadFolder",
     [](NamesPage &t) {
         t.pages.saveJoinedText(t.badFolder + "/joined.txt");
         return t.badFolder + "/joined.txt";
     }},
    {"DropOnAutoSplit",
     [](NamesPage &t) {
         t.form->Autosplit1Click();
         EXPECT_TRUE(test::dropUrls(t.form->TabSheet2, t.urlsOf({t.badFile})));
         return t.badFile;
     }},
    {"DropOnJoinAnyAmongOthers",
     [](NamesPage &t) {
         t.form->JoinAnyFiles1Click();
         EXPECT_TRUE(test::dropUrls(t.form->TabSheet3, t.urlsOf({t.dir.file("notes.txt"), t.badFile})));
         return t.badFile;
     }},
    {"DropOnManualJoin",
     [](NamesPage &t) {
         t.form->ManualJoinTextFiles1Click();
         EXPECT_TRUE(test::dropUrls(t.form->TabSheet4, t.urlsOf({t.badFile})));
         return t.badFile;
     }},
};

struct RefusedNamePage : NamesPage, ::testing::WithParamInterface<RefusedName> {};

TEST_P(RefusedNamePage, IsRefusedWithAMessageAndNothingChanges)
{
    // Every page holds something already.
    const QString text = dir.write("notes.txt", "one\r\ntwo\r\n");
    dialogs.chooseFile(text);
    form->BitBtn3->click();
    dir.write("set.bin_part_1.bin", "aa");
    dir.write("set.bin_part_2.bin", "b");
    pages.openFirstPart(dir.file("set.bin_part_1.bin"));
    dialogs.chooseFiles({text});
    form->BitBtn19->click();
    dialogs.chooseFile(dir.file("joined.bin"));
    form->BitBtn21->click();
    form->ManualSplitPoints1Click();
    dialogs.chooseFile(text);
    form->BitBtn1->click();
    form->BitBtn17->click(); // Select All: a piece could be cut
    pages.addToTheEnd(text);
    ASSERT_TRUE(dialogs.failureReports.isEmpty());
    dialogs.clear();
    const QStringList before = state();
    noteBefore({text, badFile});
    keptOpen = {QFileInfo(text).canonicalFilePath()}; // shown on the manual split page

    const QString refused = GetParam().give(*this);

    expectRefused(refused);
    EXPECT_EQ(state(), before);
    expectNothingHeldOrChanged();
}

INSTANTIATE_TEST_SUITE_P(Answers, RefusedNamePage, ::testing::ValuesIn(kRefusedNames),
                         [](const auto &info) { return std::string(info.param.name); });

// The first part is a name that really holds U+FFFD, but the folder also
// holds bytes that read as its part 2: which file is part 2 cannot be told.
TEST_F(NamesPage, MergeDiscoveryRefusesAPartThatTwoEntriesReadAs)
{
    const QString firstPart = dir.write(QStringLiteral("\uFFFD.avi_part_1.avi"), "aa");
    const QString lookalike = test::makeFileNamedByBytes(dir.path(), "\xe9.avi_part_2.avi", "bb");
    ASSERT_EQ(lookalike, dir.file(QStringLiteral("\uFFFD.avi_part_2.avi")));
    pages.openFirstPart(firstPart);
    expectRefused(lookalike);
    EXPECT_TRUE(form->Edit4->text().isEmpty());
    EXPECT_EQ(form->ListBox2->count(), 0);
    EXPECT_TRUE(form->Edit5->text().isEmpty());
}

// The part-name rule meets a part name that two entries of the output folder
// read as: the split ends before that part, with the window restored, and
// the file with the other bytes stays as it was.
TEST_F(NamesPage, SplitEndsBeforeAPartNameThatTwoEntriesReadAs)
{
    ASSERT_TRUE(QDir().mkdir(dir.file("src")));
    ASSERT_TRUE(QDir().mkdir(dir.file("out")));
    const QByteArray bytes = test::patternBytes(2500, 5);
    const QString source = dir.write(QStringLiteral("src/\uFFFD.bin"), bytes);
    const QString lookalike = test::makeFileNamedByBytes(dir.file("out"), "\xe9.bin_part_2.bin", "keep");
    ASSERT_EQ(lookalike, dir.file(QStringLiteral("out/\uFFFD.bin_part_2.bin")));
    noteBefore({source});
    pages.split(source, dir.file("out"), 1000);

    expectRefused(lookalike);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(busy->isVisible());
    EXPECT_FALSE(form->ProgressBar3->isVisible());
    EXPECT_EQ(form->Memo1->toPlainText(), dir.file(QStringLiteral("out/\uFFFD.bin_part_1.bin")));
    EXPECT_EQ(test::readAll(dir.file(QStringLiteral("out/\uFFFD.bin_part_1.bin"))), bytes.left(1000));
    EXPECT_EQ(test::readFileNamedByBytes(dir.file("out"), "\xe9.bin_part_2.bin"), "keep");
    expectNothingHeldOrChanged();
}

} // namespace
