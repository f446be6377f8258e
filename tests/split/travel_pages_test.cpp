// Parts that travel, through the pages: the join scripts a split writes
// beside its parts, and the output folder's or target's volume checked
// before the first byte (a stick that takes no part that large, a disk too
// full, a joined file of more than 4 GiB onto FAT).
#include "platform/system.h"
#include "platform/volume.h"
#include "split/joinscripts.h"
#include "support/special_files.h"
#include "support/window_fixture.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>

using corvane::Answer;
using corvane::MessageForm;
using corvane::VolumeFacts;
using corvane::VolumeFactsOverride;
using corvane::test::readAll;
using corvane::test::TempFolder;

namespace {

struct TravelPages : corvane::test::WindowTest {
    QByteArray original = corvane::test::patternBytes(2500, 9);
    QString source = dir.file("movie.avi");

    void SetUp() override
    {
        // Every case starts with no settings at all.
        QSettings(QSettings::IniFormat, QSettings::UserScope, "corvane", "corvane").clear();
        form = std::make_unique<TForm1>(dialogs);
        busy = new TForm5(form.get());
        WindowTest::SetUp();
        corvane::test::writeAll(source, original);
    }

    // Splits the file into parts of `size` bytes, into `folder` when given;
    // the parts listed.
    QStringList split(const QString &file, const QString &size, const QString &folder = QString())
    {
        form->Autosplit1Click();
        dialogs.chooseFile(file);
        form->BitBtn3->click();
        if (!folder.isEmpty()) {
            dialogs.chooseFolderResult(folder);
            form->BitBtn41->click();
        }
        form->ComboBox1->setCurrentIndex(0);
        form->InBytes->setText(size);
        form->BitBtn4->click();
        const QString text = form->Memo1->toPlainText();
        return text.isEmpty() ? QStringList() : text.split('\n');
    }

    static QStringList filesIn(const QString &folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }
};

VolumeFacts facts(std::optional<int64_t> freeBytes, std::optional<int64_t> largestFile = std::nullopt)
{
    VolumeFacts facts;
    facts.freeBytes = freeBytes;
    facts.fatFamily = largestFile == corvane::kFatLargestFile;
    facts.largestFile = largestFile;
    return facts;
}

} // namespace

TEST_F(TravelPages, TheJoinScriptsBoxIsOffByDefaultKeptAndItsScriptsJoinThePartsElsewhere)
{
    QCheckBox *box = form->JoinScriptsBox;
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(box->text(), "Write join scripts");
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Write join scripts");
    EXPECT_TRUE(accessible->state().checkable);

    const TempFolder stick;
    const QString sh = stick.file("movie.avi.join.sh"), cmd = stick.file("movie.avi.join.cmd");
    EXPECT_EQ(split(source, "1000", stick.path()).size(), 3);
    EXPECT_FALSE(QFile::exists(sh));

    box->click();
    EXPECT_TRUE(TForm1(dialogs).JoinScriptsBox->isChecked());
    form->ChecksumBox->setChecked(true);
    EXPECT_EQ(split(source, "1000", stick.path()).size(), 3);
    EXPECT_TRUE(QFile::exists(sh));
    EXPECT_TRUE(QFile::exists(cmd));
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messageTexts().join(' ').toStdString();

    const QString dash = QStandardPaths::findExecutable("dash");
    if (!corvane::kWindowsBuild && !dash.isEmpty()) {
        QProcess run;
        run.setWorkingDirectory(dir.path());
        run.start(dash, {sh});
        ASSERT_TRUE(run.waitForFinished(60000));
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        EXPECT_EQ(readAll(stick.file("movie.avi")), original);
        QFile::remove(stick.file("movie.avi"));
    }

    // A later split without scripts takes those of the earlier one away; a
    // file of a script's name that Corvane did not write stays, and no
    // script of that kind is written over it.
    box->click();
    EXPECT_EQ(split(source, "500", stick.path()).size(), 6);
    EXPECT_FALSE(QFile::exists(sh));
    EXPECT_FALSE(QFile::exists(cmd));
    corvane::test::writeAll(cmd, "@echo mine\r\n");
    box->click();
    dialogs.clear();
    dialogs.answer(Answer::Yes); // the six parts' last three go
    EXPECT_EQ(split(source, "1000", stick.path()).size(), 3);
    EXPECT_EQ(readAll(cmd), "@echo mine\r\n");
    EXPECT_TRUE(QFile::exists(sh));
    const QStringList shown = dialogs.messageTexts();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.first().contains("parts of an earlier split")) << shown.first().toStdString();
    EXPECT_EQ(shown.last(), "No Windows command join script was written: \"" + cmd + "\" already exists and is not "
                            "a join script of Corvane, so it was left as it is.");
}

TEST_F(TravelPages, ANameTheWindowsScriptCannotHoldIsToldWhenTheSplitEnds)
{
    if (corvane::kWindowsBuild)
        GTEST_SKIP() << "Windows takes no file of such a name";
    const QString quoted = dir.write("say \"hi\".bin", "0123456789");
    form->JoinScriptsBox->setChecked(true);
    EXPECT_EQ(split(quoted, "4").size(), 3);
    EXPECT_TRUE(QFile::exists(dir.file("say \"hi\".bin.join.sh")));
    EXPECT_FALSE(QFile::exists(dir.file("say \"hi\".bin.join.cmd")));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].form, MessageForm::Plain);
    EXPECT_EQ(dialogs.messages[0].text, "No Windows command join script was written: the name \"say \"hi\".bin\" "
                                        "cannot be used safely in a Windows command script.");
}

// Parts larger than the output folder's file system takes: the largest size
// that fits is offered; No starts nothing, Yes puts it in the size box and
// splits with it.
TEST_F(TravelPages, PartsTooLargeForTheOutputFolderAreOfferedASizeThatFits)
{
    const VolumeFactsOverride stick([](const QString &) { return facts(int64_t(1) << 30, 1000); });
    dialogs.answer(Answer::No);
    EXPECT_TRUE(split(source, "2000").isEmpty());
    EXPECT_EQ(filesIn(dir.path()), QStringList("movie.avi"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].form, MessageForm::Confirmation);
    EXPECT_TRUE(dialogs.messages[0].text.endsWith("Split into parts of 1,000 bytes instead?"));

    dialogs.answer(Answer::Yes);
    EXPECT_EQ(split(source, "2000").size(), 3);
    EXPECT_EQ(form->InBytes->text(), "1000");
    EXPECT_EQ(form->ComboBox1->currentText(), "Bytes");
    EXPECT_EQ(form->Label5->text(), "(Output File Size: 1000 Bytes)");
    EXPECT_EQ(readAll(dir.file("movie.avi_part_2.avi")), original.mid(1000, 1000));
    EXPECT_EQ(readAll(dir.file("movie.avi_part_3.avi")), original.mid(2000));
}

// A real small disk: the split that does not fit is warned about before the
// first byte, with No as the default; No leaves the disk empty.
TEST_F(TravelPages, ASplitThatDoesNotFitASmallTmpfsWarnsFirst)
{
    const TempFolder mountPoint;
    const corvane::test::SmallTmpfs disk(mountPoint.path(), 64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here (it needs root on Linux)";
    const QString large = dir.write("large.bin", corvane::test::patternBytes(256 * 1024, 3));
    const int64_t freeBytes = *corvane::volumeFacts(mountPoint.path()).freeBytes;
    dialogs.answer(Answer::No);
    EXPECT_TRUE(split(large, "100000", mountPoint.path()).isEmpty());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].form, MessageForm::Warning);
    EXPECT_EQ(dialogs.messages[0].defaultButton, corvane::DefaultButton::No);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(
        QStringLiteral("The folder \"%1\" has %2 bytes free, but 262,144 bytes are to be written there.")
            .arg(mountPoint.path(), QLocale(QLocale::English).toString(qlonglong(freeBytes)))))
        << dialogs.messages[0].text.toStdString();
    EXPECT_TRUE(filesIn(mountPoint.path()).isEmpty());
}

// A merge or join of more than 4 GiB onto FAT is refused before any
// question and any byte; a file at the target stays as it was. The parts
// are sparse, so nothing of their size is written.
TEST_F(TravelPages, AMergeOrJoinOfMoreThan4GiBOntoFatIsRefusedBeforeAnything)
{
    QStringList parts;
    for (const char *name : {"big.bin_part_1.bin", "big.bin_part_2.bin"}) {
        QFile part(dir.file(name));
        ASSERT_TRUE(part.open(QIODevice::WriteOnly) && part.resize(int64_t(5) << 29));
        parts << dir.file(name);
    }
    const QString merged = dir.file("big.bin");
    corvane::test::writeAll(merged, "keep");
    const VolumeFactsOverride fat([](const QString &) { return facts(int64_t(1) << 40, corvane::kFatLargestFile); });
    const QString refusal = "The joined file \"" + merged + "\" would hold 5,368,709,120 bytes, but the file system "
                            "of its folder is FAT, which takes no file larger than 4,294,967,295 bytes (4 GiB less one "
                            "byte). Nothing was written: choose a target folder on another disk.";

    form->AutoMerge1Click();
    dialogs.chooseFile(parts.first());
    form->BitBtn26->click();
    ASSERT_EQ(form->ListBox2->count(), 2);
    form->BitBtn27->click();
    EXPECT_EQ(dialogs.failureReports, QStringList(refusal));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(readAll(merged), "keep");
    EXPECT_TRUE(form->BitBtn27->isEnabled());

    dialogs.clear();
    form->JoinAnyFiles1Click();
    dialogs.chooseFiles(parts);
    form->BitBtn19->click();
    dialogs.chooseFile(merged);
    form->BitBtn21->click();
    form->BitBtn20->click();
    EXPECT_EQ(dialogs.failureReports, QStringList(refusal));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(readAll(merged), "keep");
    EXPECT_EQ(filesIn(dir.path()), QStringList({"big.bin", "big.bin_part_1.bin", "big.bin_part_2.bin", "movie.avi"}));
}
