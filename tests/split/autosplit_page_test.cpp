/*
 * Drives the split page through its own widgets, by clicks and key strokes, and checks what the
 * page shows, what it reports and which part files end up on disk. The fixture's helpers script a
 * dialog's answer and then press the button that asks for it. A typical case opens a source, may
 * choose another output folder, types a size, presses the split button and reads the parts back
 * from the list and from the folder. The order matters: opening a file resets the output folder,
 * and the unit list takes keys only while the size box holds text. The chosen unit, the size text
 * and the recorded messages carry over from step to step within a test.
 */
#include "app/Unit1.h"
#include "support/qt_printers.h"
#include "widgets/pixelprogressbar.h"
#include "split/Unit5.h"
#include "split/partsize.h"
#include "support/scripted_dialogs.h"
#include "support/error_text.h"
#include "support/temp_files.h"
#include "support/window_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <random>

using corvane::MessageForm;
using corvane::test::ScriptedDialogs;
using corvane::test::TempFolder;
namespace test = corvane::test;

namespace {

// Compared as whole texts, so a change of wording on the page has to be made here too.
const QString kSelectFile = "You must select file! Click \"Open File\" button...";
const QString kProvideSize = "You must provide output files size!";

struct AutoSplitPage : test::WindowTest {
    // The answer is scripted before the click, because the dialog is asked for and answered while
    // the click is still being handled.
    void open(const QString &path)
    {
        dialogs.chooseFile(path);
        form->BitBtn3->click();
    }
    // An empty `folder` stands for a cancelled chooser. Call this after open(), which puts the
    // source's own folder back.
    void chooseOutputFolder(const QString &folder)
    {
        dialogs.chooseFolderResult(folder);
        form->BitBtn41->click();
    }
    // The box is cleared and then gets one key at a time, so the page reacts to every text on the
    // way: "100" passes through "1" and "10", and "-1" through "-", which is reported as no
    // integer. The chosen unit stays as it was.
    void typeSize(const QString &text)
    {
        form->InBytes->clear();
        QTest::keyClicks(form->InBytes, text);
    }
    // Picks a unit from the list with the keyboard, as a user does.
    void chooseUnit(int index)
    {
        QComboBox *units = form->ComboBox1;
        // A disabled list ignores keys, so without this check the loop below would never end. For
        // the same reason `index` must be one the list has, 0 to 2. The assertion leaves just this
        // helper, not the test that called it.
        ASSERT_TRUE(units->isEnabled());
        // One arrow key moves one entry, so going from MB to Bytes passes through KB, and the page
        // sees that change as well.
        while (units->currentIndex() != index)
            QTest::keyClick(units, units->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    }
    // Opens the file, types the size in bytes and splits.
    QStringList split(const QString &source, int64_t partSize)
    {
        // Opening also sets the output folder, so the parts land beside the source whatever folder
        // was chosen before.
        open(source);
        // The unit is not set here: `partSize` counts bytes only while the list stands on Bytes,
        // as it does in a fresh window.
        typeSize(QString::number(partSize));
        form->BitBtn4->click();
        return listedParts();
    }
    QStringList listedParts() const
    {
        // Splitting an empty text would give a list with one empty string, which would count as
        // one part.
        const QString text = form->Memo1->toPlainText();
        return text.isEmpty() ? QStringList() : text.split('\n');
    }
    // The window as the user finds it once a split has ended.
    void expectWindowRestored() const
    {
        EXPECT_TRUE(form->isEnabled());
        EXPECT_FALSE(busy->isVisible());
        EXPECT_FALSE(form->ProgressBar3->isVisible());
    }
    // Parts are numbered from 1, so a missing first part stands for no parts. It looks beside the
    // source and for the .bin extension, so give it sources named that way whose output folder is
    // their own.
    void expectNoPartsOf(const QString &source) const
    {
        EXPECT_FALSE(QFile::exists(source + "_part_1.bin"));
        EXPECT_FALSE(busy->isVisible());
    }
};

void writeSparse(const QString &path, qint64 size)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Growing the file by resize writes no data, so a file of several GiB is made quickly and,
    // where the file system supports holes, takes hardly any disk space.
    ASSERT_TRUE(f.resize(size));
}

} // namespace

TEST_F(AutoSplitPage, StartsEmptyWithTheUnitListDisabledOnBytes)
{
    EXPECT_EQ(form->Label3->text(), "Selected File Name:");
    EXPECT_EQ(form->BitBtn3->text(), "Open File");
    EXPECT_EQ(form->Label4->text(), "Output Files Size:");
    EXPECT_EQ(form->BitBtn4->text(), "Split File");
    EXPECT_EQ(form->Label22->text(), "Output Folder:");
    EXPECT_EQ(form->BitBtn41->text(), "Output Dir");
    EXPECT_EQ(form->Label6->text(), "Output Files:");
    for (QLineEdit *box : {form->Edit1, form->InBytes, form->Edit8})
        EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
    EXPECT_TRUE(form->Edit1->isReadOnly());
    EXPECT_TRUE(form->Edit8->isReadOnly());
    EXPECT_FALSE(form->InBytes->isReadOnly());
    EXPECT_TRUE(form->Label15->text().isEmpty());
    EXPECT_TRUE(form->Label5->text().isEmpty());
    EXPECT_TRUE(form->Memo1->toPlainText().isEmpty());
    EXPECT_TRUE(form->Memo1->isReadOnly());
    EXPECT_FALSE(form->ProgressBar3->isVisible());

    QComboBox *units = form->ComboBox1;
    ASSERT_EQ(units->count(), 3);
    EXPECT_EQ(units->itemText(0), "Bytes");
    EXPECT_EQ(units->itemText(1), "KB");
    EXPECT_EQ(units->itemText(2), "MB");
    EXPECT_EQ(units->currentText(), "Bytes");
    EXPECT_FALSE(units->isEditable());
    // The size box is empty at the start, and the list is enabled only once there is a size for
    // the unit to apply to.
    EXPECT_FALSE(units->isEnabled());

    for (QWidget *w : std::initializer_list<QWidget *>{form->Edit1, form->BitBtn3, form->InBytes, form->ComboBox1,
                                                        form->BitBtn31, form->BitBtn4, form->Edit8, form->BitBtn41,
                                                        form->Memo1})
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
}

TEST_F(AutoSplitPage, OpenFileShowsTheSizeInWholeKilobytesAndResetsTheOutputFolder)
{
    // The size is divided by 1024 and rounded down: 1023 gives 0 and 2047 gives 1. 3 GiB is past
    // the signed 32-bit range and 5 GiB past the unsigned one, so a size cut to 32 bits would show
    // a wrong label; the 1023 bytes on top of 5 GiB are dropped.
    const struct {
        const char *name;
        qint64 size;
        const char *label;
    } cases[] = {
        {"small.bin", 1023, "Selected File Size: 0 KB"},
        {"one.bin", 2047, "Selected File Size: 1 KB"},
        {"three.bin", qint64(3) << 30, "Selected File Size: 3145728 KB"},
        {"five.bin", (qint64(5) << 30) + 1023, "Selected File Size: 5242880 KB"},
    };
    for (const auto &c : cases) {
        const QString path = dir.file(c.name);
        writeSparse(path, c.size);
        // Another folder is set first, so that the check of Edit8 shows the reset by opening and
        // not a value left by the case before.
        chooseOutputFolder("/elsewhere");
        open(path);
        EXPECT_EQ(form->Edit1->text(), path);
        EXPECT_EQ(form->Label15->text(), c.label);
        EXPECT_EQ(form->Edit8->text(), dir.path());
    }
    // The open dialog lists every file.
    ASSERT_FALSE(dialogs.fileDialogs.empty());
    EXPECT_TRUE(dialogs.fileDialogs.back().filter.isEmpty());
    EXPECT_EQ(dialogs.fileDialogs.back().kind, corvane::FileDialog::Kind::Open);

    // A typed name of a missing file is taken, with a size of 0.
    open(dir.file("missing.avi"));
    EXPECT_EQ(form->Edit1->text(), dir.file("missing.avi"));
    EXPECT_EQ(form->Label15->text(), "Selected File Size: 0 KB");

    // Cancelling changes nothing.
    dialogs.cancelFileDialog();
    form->BitBtn3->click();
    EXPECT_EQ(form->Edit1->text(), dir.file("missing.avi"));
}

TEST_F(AutoSplitPage, OutputDirTakesTheChosenFolderAndCancelKeepsTheOldOne)
{
    chooseOutputFolder("/srv/parts");
    // Shown in the system's own spelling.
    const QString shown = QDir::toNativeSeparators("/srv/parts");
    EXPECT_EQ(form->Edit8->text(), shown);
    EXPECT_EQ(dialogs.folderChooserTitles, QStringList{"Select a folder"});
    chooseOutputFolder("");
    EXPECT_EQ(form->Edit8->text(), shown);
}

TEST_F(AutoSplitPage, TheUnitListFollowsTheSizeTextAndTheLabelShowsTheTrueProduct)
{
    typeSize("100");
    EXPECT_TRUE(form->ComboBox1->isEnabled());
    EXPECT_EQ(form->Label5->text(), "(Output File Size: 100 Bytes)");
    // Each unit is 1024 times the one before: 100 KB are 102400 bytes and 100 MB are 104857600.
    chooseUnit(1);
    EXPECT_EQ(form->Label5->text(), "(Output File Size: 102400 Bytes)");
    chooseUnit(2);
    EXPECT_EQ(form->Label5->text(), "(Output File Size: 104857600 Bytes)");

    // Emptying the box, or leaving only blanks, disables the list and keeps the label.
    typeSize("   ");
    EXPECT_FALSE(form->ComboBox1->isEnabled());
    form->InBytes->clear();
    EXPECT_FALSE(form->ComboBox1->isEnabled());
    EXPECT_EQ(form->Label5->text(), "(Output File Size: 104857600 Bytes)");

    // A leading blank is fine.
    typeSize(" 3");
    // The unit is still MB from before the box was emptied: 3 * 1048576 = 3145728.
    EXPECT_EQ(form->Label5->text(), "(Output File Size: 3145728 Bytes)");

    // No wrap past 2047 MB.
    typeSize("2048");
    // 2048 * 1048576 is 2147483648, one more than a signed 32-bit number holds.
    EXPECT_EQ(form->Label5->text(), "(Output File Size: 2147483648 Bytes)");
    EXPECT_TRUE(dialogs.failureReports.isEmpty());
}

TEST_F(AutoSplitPage, ASizeTextThatIsNoIntegerRaisesTheIntegerErrorAtEachChange)
{
    typeSize("100");
    // A blank after the digits is an error, unlike one before them. The text is not blank as a
    // whole, so the list stays enabled, and the label keeps the last size that could be read.
    QTest::keyClick(form->InBytes, Qt::Key_Space);
    EXPECT_EQ(dialogs.failureReports, QStringList{"'100 ' is not a valid integer value."});
    EXPECT_TRUE(form->ComboBox1->isEnabled());
    EXPECT_EQ(form->Label5->text(), "(Output File Size: 100 Bytes)");
    // Choosing a unit while the text is no integer raises it again.
    chooseUnit(1);
    EXPECT_EQ(dialogs.failureReports.size(), 2);

    dialogs.clear();
    typeSize("-");
    // A lone minus sign is reported as soon as it is typed; the digit after it makes a valid
    // number, so the count stays at 1.
    EXPECT_EQ(dialogs.failureReports, QStringList{"'-' is not a valid integer value."});
    QTest::keyClick(form->InBytes, Qt::Key_5);
    EXPECT_EQ(dialogs.failureReports.size(), 1);
    // The unit is still KB, so -5 gives -5 * 1024 = -5120. The range is not checked while typing,
    // but when the split is asked for.
    EXPECT_EQ(form->Label5->text(), "(Output File Size: -5120 Bytes)");
}

TEST_F(AutoSplitPage, PresetsSelectTheirUnitThenWriteTheirSize)
{
    // `bytes` is `text` times the unit, for example 664576 * 1024 = 680525824. The sizes are fixed
    // values, not worked out from the captions: 664576 KB is 649 * 1024 KB.
    const struct {
        QPushButton *button;
        const char *caption;
        const char *unit;
        const char *text;
        const char *bytes;
    } cases[] = {
        {form->BitBtn31, "1,44 MB", "Bytes", "1440000", "1440000"},
        {form->BitBtn32, "650 MB", "KB", "664576", "680525824"},
        {form->BitBtn33, "700 MB", "KB", "716800", "734003200"},
        {form->BitBtn34, "800 MB", "KB", "808960", "828375040"},
        {form->BitBtn35, "900 MB", "KB", "889856", "911212544"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        typeSize("1");
        // None of the presets uses MB, so starting from it makes each of them change the unit. The
        // unit has to be chosen before the box is cleared, as clearing disables the list.
        chooseUnit(2);
        form->InBytes->clear();
        ASSERT_FALSE(form->ComboBox1->isEnabled()); // presets work while the list is disabled
        EXPECT_EQ(c.button->text(), c.caption);
        c.button->click();
        EXPECT_EQ(form->ComboBox1->currentText(), c.unit);
        EXPECT_EQ(form->InBytes->text(), c.text);
        EXPECT_TRUE(form->ComboBox1->isEnabled());
        EXPECT_EQ(form->Label5->text(), QStringLiteral("(Output File Size: %1 Bytes)").arg(c.bytes));
    }

    // The same text in another unit: the preset's unit still applies.
    typeSize("716800");
    // With the text already 716800, writing it again is no change of text for the line edit, so
    // the label can be right only if the change of unit updates it too.
    chooseUnit(0);
    form->BitBtn33->click();
    EXPECT_EQ(form->ComboBox1->currentText(), "KB");
    EXPECT_EQ(form->InBytes->text(), "716800");
    EXPECT_EQ(form->Label5->text(), "(Output File Size: 734003200 Bytes)");
    // A text that is no integer is replaced without an error.
    typeSize("7x");
    // Typing "7x" has itself raised an error, which is dropped here so that the check below sees
    // the preset's click alone. That click moves the unit from KB to Bytes, a change that raises
    // the error when made by hand over such a text.
    dialogs.clear();
    form->BitBtn31->click();
    EXPECT_TRUE(dialogs.failureReports.isEmpty());
    EXPECT_EQ(form->Label5->text(), "(Output File Size: 1440000 Bytes)");
}

TEST_F(AutoSplitPage, SplitFileChecksTheFileThenTheSizeAndMovesTheFocus)
{
    // A valid size is given without a file, so the message can only come from the check of the
    // file.
    typeSize("100");
    form->BitBtn4->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, kSelectFile);
    EXPECT_EQ(dialogs.messages[0].form, MessageForm::Plain);
    EXPECT_TRUE(form->Edit1->hasFocus());

    const QString source = dir.write("a.bin", "0123456789");
    open(source);
    // Blanks alone count as no size. They are left selected with the focus in the box, so the next
    // key typed replaces them.
    typeSize("  ");
    form->BitBtn4->click();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, kProvideSize);
    EXPECT_TRUE(form->InBytes->hasFocus());
    EXPECT_EQ(form->InBytes->selectedText(), "  ");

    typeSize("4 ");
    // Typing the trailing blank was reported already; after clearing, the one report left is that
    // of the split button.
    dialogs.clear();
    form->BitBtn4->click();
    EXPECT_EQ(dialogs.failureReports, QStringList{"'4 ' is not a valid integer value."});
    EXPECT_TRUE(dialogs.messages.empty());
    expectNoPartsOf(source);
}

TEST_F(AutoSplitPage, SplitsIntoPartsOfTheSizeWithAnEmptyLastPartOnExactMultiples)
{
    const int P = 10;
    // The number of parts is size / P + 1, with a whole division: 20 bytes give 10, 10 and an
    // empty third part, 21 give a third part of one byte, and an empty source still gives one
    // empty part.
    const struct {
        qint64 size;
        QList<int> partSizes;
    } cases[] = {
        {0, {0}},
        {7, {7}},
        {2 * P, {P, P, 0}},
        {2 * P + 1, {P, P, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        const QByteArray bytes = test::patternBytes(c.size, unsigned(c.size));
        // The size is in the name, so parts left by an earlier case cannot pass for those of this
        // one.
        const QString source = dir.write(QStringLiteral("movie%1.avi").arg(c.size), bytes);
        const QStringList parts = split(source, P);
        // The loop below indexes `partSizes` by the number of parts listed, so a different count
        // has to end the test here.
        ASSERT_EQ(parts.size(), c.partSizes.size());
        int offset = 0;
        for (int k = 1; k <= parts.size(); ++k) {
            EXPECT_EQ(parts[k - 1], source + "_part_" + QString::number(k) + ".avi");
            EXPECT_EQ(test::readAll(parts[k - 1]), bytes.mid(offset, c.partSizes[k - 1]));
            offset += c.partSizes[k - 1];
        }
        expectWindowRestored();
    }
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.failureReports.isEmpty());
}

TEST_F(AutoSplitPage, PartNamesFollowTheSourceNameAndTheOutputFolder)
{
    TempFolder out;
    // The part takes the extension after the last dot, so "archive.tar.gz" gives ".gz", and a name
    // without a dot gives a part without an extension.
    const struct {
        const char *name;
        QString outputFolder; // empty: the folder "Open File" set
        QString firstPart;
    } cases[] = {
        {"archive.tar.gz", QString(), dir.file("archive.tar.gz_part_1.gz")},
        {"README", QString(), dir.file("README_part_1")},
        {"movie.avi", out.path(), out.file("movie.avi_part_1.avi")},
        // The own folder as the chooser gives it, without the separator.
        {"clip.avi", dir.path().chopped(1), dir.file("clip.avi_part_1.avi")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = dir.write(c.name, "twelve bytes");
        // The folder is chosen after this, since opening the file would overwrite it; opening also
        // undoes the folder the previous case chose.
        open(source);
        if (!c.outputFolder.isEmpty())
            chooseOutputFolder(c.outputFolder);
        typeSize("100");
        form->BitBtn4->click();
        EXPECT_EQ(listedParts(), QStringList{c.firstPart});
        EXPECT_EQ(test::readAll(c.firstPart), "twelve bytes");
    }
}

TEST_F(AutoSplitPage, APendingCancelStopsBeforeTheFirstPart)
{
    // 100 bytes in parts of 10 make ten full parts and an empty eleventh, the count expected once
    // the cancel no longer holds.
    const QString source = dir.write("movie.bin", test::patternBytes(100));
    for (bool byEsc : {false, true}) {
        SCOPED_TRACE(byEsc ? "Esc" : "Cancel");
        dialogs.clear();
        // Filled in while the split runs and checked after it. They start as false, so the checks
        // also fail if the queued call never ran.
        bool disabledDuringSplit = false, dialogUp = false, cancelUsable = false, barShown = false;
        // Queued now, handled when the engine first processes events.
        QTimer::singleShot(0, busy, [&] {
            disabledDuringSplit = !form->isEnabled();
            dialogUp = busy->isVisible();
            cancelUsable = busy->BitBtn1->isEnabled();
            barShown = form->ProgressBar3->isVisible();
            if (byEsc)
                QTest::keyClick(busy, Qt::Key_Escape);
            else
                busy->BitBtn1->click();
        });
        // Runs as the message is shown, so the window must be usable again before the user reads
        // it, not just after it is closed.
        dialogs.onMessage = [&](const test::ShownMessage &) { expectWindowRestored(); };
        EXPECT_TRUE(split(source, 10).isEmpty());
        dialogs.onMessage = nullptr;

        EXPECT_TRUE(disabledDuringSplit);
        EXPECT_TRUE(dialogUp);
        EXPECT_TRUE(cancelUsable);
        EXPECT_TRUE(barShown);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, "Operation Aborted.");
        EXPECT_EQ(dialogs.messages[0].form, MessageForm::Plain);
        expectNoPartsOf(source);
        expectWindowRestored();
    }
    // The request is cleared by the next split's show of the dialog.
    EXPECT_EQ(split(source, 10).size(), 11);
}

TEST_F(AutoSplitPage, AFailedSplitRestoresTheWindowAndANewSplitCanStartAtOnce)
{
    const QString source = dir.write("movie.avi", test::patternBytes(25));
    open(source);
    const QChar separator = dir.path().back();
    // The parent folder "no" is missing as well, so the first part cannot be created there.
    const QString missing = dir.file("no") + separator + "such";
    chooseOutputFolder(missing);
    typeSize("10");
    form->BitBtn4->click();
    const QString firstPart = missing + separator + "movie.avi_part_1.avi";
    EXPECT_EQ(dialogs.failureReports,
              QStringList{"Cannot create file \"" + firstPart + "\". " + test::missingFolderReason() + "."});
    // A part is listed before its file is created, so the one that failed stays in the list.
    EXPECT_EQ(listedParts(), QStringList{firstPart});
    expectWindowRestored();

    chooseOutputFolder(dir.path());
    form->BitBtn4->click();
    // The list starts anew with each split: 25 bytes give parts of 10, 10 and 5, without the
    // failed entry from before.
    EXPECT_EQ(listedParts().size(), 3);
    EXPECT_EQ(test::readAll(dir.file("movie.avi_part_3.avi")), test::patternBytes(25).mid(20));

    // A source that is gone by the time of the split.
    dialogs.clear();
    // The size is still 10, and opening has set the folder back to one that exists, so the missing
    // source is all that can fail.
    open(dir.file("gone.avi"));
    form->BitBtn4->click();
    EXPECT_EQ(dialogs.failureReports,
              QStringList{"Cannot open file \"" + dir.file("gone.avi") + "\". " + test::missingFileReason() + "."});
    EXPECT_TRUE(listedParts().isEmpty());
    expectWindowRestored();
}

TEST_F(AutoSplitPage, ExistingPartsAreOverwrittenSilently)
{
    const QByteArray bytes = test::patternBytes(15);
    const QString source = dir.write("data.bin", bytes);
    // The old files are longer than the new parts of 10 and 5 bytes, so old bytes left at the end
    // would show in the comparison.
    dir.write("data.bin_part_1.bin", QByteArray(50, 'x'));
    dir.write("data.bin_part_2.bin", QByteArray(50, 'y'));
    EXPECT_EQ(split(source, 10).size(), 2);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(test::readAll(dir.file("data.bin_part_1.bin")), bytes.left(10));
    EXPECT_EQ(test::readAll(dir.file("data.bin_part_2.bin")), bytes.mid(10));
}

TEST_F(AutoSplitPage, RefusesSizesOutsideTheLimitAndSplitsOfTooManyPartsBeforeTouchingAnything)
{
    const QString source = dir.write("a.bin", "some bytes");
    // Stands for the list of an earlier split: a refused one must leave it alone.
    form->Memo1->setPlainText("earlier run");
    open(source);
    // 2048 MB and 2097152 KB are both 2147483648 bytes, one over the limit. 2147483647 KB passes
    // as a number when typed, but its product is far over the limit and would wrap to -1024 in 32
    // bits.
    const struct {
        const char *text;
        int unit;
    } sizes[] = {{"0", 0}, {"-1", 0}, {"2048", 2}, {"2097152", 1}, {"2147483647", 1}};
    for (const auto &s : sizes) {
        dialogs.clear();
        typeSize(s.text);
        // Chosen after typing, because the list needs a text in the box; the unit left by the case
        // before applies until then.
        chooseUnit(s.unit);
        form->BitBtn4->click();
        ASSERT_EQ(dialogs.messages.size(), 1u) << s.text;
        EXPECT_EQ(dialogs.messages[0].form, MessageForm::Plain);
        EXPECT_EQ(dialogs.messages[0].text, "The size of the parts must be from 1 to 2147483647 bytes.");
    }
    expectNoPartsOf(source);
    EXPECT_EQ(form->Memo1->toPlainText(), "earlier run");

    // 2147483647 bytes in parts of one byte would need one part too many.
    const QString big = dir.file("big.bin");
    writeSparse(big, corvane::kMaxPartCount);
    open(big);
    typeSize("1");
    // The last case above left the list on KB.
    chooseUnit(0);
    dialogs.clear();
    form->BitBtn4->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, corvane::partCountLimitMessage());
    expectNoPartsOf(big);
    EXPECT_EQ(form->Memo1->toPlainText(), "earlier run");

    // The largest size is taken.
    open(source);
    // The unit is still Bytes, and the source of ten bytes fits into one part.
    typeSize("2147483647");
    form->BitBtn4->click();
    EXPECT_EQ(listedParts(), QStringList{source + "_part_1.bin"});
}

TEST_F(AutoSplitPage, PartsConcatenatedInNumberOrderGiveTheSource)
{
    // A fixed seed makes the runs repeat with one standard library; the distributions may give
    // other numbers with another, so the trace below names the sizes used.
    std::mt19937 random(20240611);
    for (int run = 0; run < 8; ++run) {
        const qint64 size = std::uniform_int_distribution<qint64>(0, 200000)(random);
        // The lower bound keeps a run to a few hundred parts and is at least 1, even for an empty
        // source; the upper bound goes past the size, so a single part can come up too.
        const qint64 partSize = std::uniform_int_distribution<qint64>(std::max<qint64>(1, size / 300), size + 100)(random);
        SCOPED_TRACE(QStringLiteral("size %1, parts of %2").arg(size).arg(partSize).toStdString());
        const QByteArray bytes = test::patternBytes(size, unsigned(run) + 3);
        const QString source = dir.write(QStringLiteral("round%1.dat").arg(run), bytes);
        const QStringList parts = split(source, partSize);
        ASSERT_EQ(parts.size(), size / partSize + 1);
        QByteArray joined;
        // The names are built from the number and not taken from the list, so the order of joining
        // does not depend on how the page lists the parts.
        for (int k = 1; k <= parts.size(); ++k)
            joined += test::readAll(source + "_part_" + QString::number(k) + ".dat");
        // Compared as a plain truth value, so a mismatch does not print up to 200000 bytes.
        EXPECT_TRUE(joined == bytes);
    }
}
