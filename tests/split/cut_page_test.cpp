// The auto-split page's ways to cut besides by bytes: at line ends, by the
// records of a CSV file, with the first line repeated, and into N parts from
// the "Parts:" box; the part count it tells before a split, and its check
// boxes kept between runs.
#include "app/Unit1.h"
#include "split/splitsettings.h"
#include "support/qt_printers.h"
#include "support/window_fixture.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace test = corvane::test;

namespace {

// The three check box choices are stored outside the form and would carry over from one test to
// the next, so they are cleared both before and after each test.
struct CutPage : test::WindowTest {
    static void forgetChoices()
    {
        corvane::setLineEndsWanted(false);
        corvane::setRecordsWanted(false);
        corvane::setRepeatedFirstLineWanted(false);
    }
    CutPage() { forgetChoices(); }
    ~CutPage() override { forgetChoices(); }

    QString write(const QString &name, const QByteArray &bytes) { return dir.write(name, bytes); }
    void open(const QString &path)
    {
        // The answer has to be in place before the click, which is what asks for a file.
        dialogs.chooseFile(path);
        form->BitBtn3->click();
    }
    void typeSize(const QString &text)
    {
        form->InBytes->clear();
        // Key events reach the box as a user's typing does, which matters because the page treats
        // a size typed by hand differently from one it fills in itself. They add to the text
        // already there, hence the clear first.
        QTest::keyClicks(form->InBytes, text);
    }
    void typeParts(const QString &text)
    {
        form->PartsBox->clear();
        QTest::keyClicks(form->PartsBox, text);
    }
    QList<QByteArray> partsOf(const QString &source, const QString &extension)
    {
        QList<QByteArray> parts;
        // Counts up from 1 and stops at the first name that does not exist, so parts after a gap
        // are not seen.
        for (int k = 1; QFile::exists(source + QStringLiteral("_part_%1").arg(k) + extension); ++k)
            parts << test::readAll(source + QStringLiteral("_part_%1").arg(k) + extension);
        return parts;
    }
};

// The value a screen reader would be given, or an empty string if the widget has no accessible
// interface.
QString accessibleValue(QWidget *widget)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Value) : QString();
}

} // namespace

TEST_F(CutPage, SplitsACsvFileByRecordsWithItsFirstLineInEveryPartAndTellsTheCountFirst)
{
    const QByteArray text = "id,note\n1,\"two\nlines\"\n2,plain\n3,\"x\"\"y\"\n4,end\n";
    const QString source = write(QStringLiteral("notes.csv"), text);
    form->LineEndsBox->click();
    form->RepeatLineBox->click();
    open(source);
    // A file named .csv is cut by records.
    EXPECT_TRUE(form->RecordsBox->isChecked());
    typeSize(QStringLiteral("25"));
    EXPECT_EQ(form->PartCountLabel->text(), QStringLiteral("(3 parts)"));

    form->BitBtn4->click();
    // The repeated first line counts towards the 25 bytes. It takes 8, and the records take 14, 8,
    // 9 and 6. The first part holds 8 + 14 = 22, as the next record would make it 30; the second
    // holds 8 + 8 + 9 = 25, exactly the limit; the third holds 8 + 6 = 14. The line break inside
    // the quotes does not end a record.
    EXPECT_EQ(partsOf(source, QStringLiteral(".csv")),
              (QList<QByteArray>{"id,note\n1,\"two\nlines\"\n", "id,note\n2,plain\n3,\"x\"\"y\"\n", "id,note\n4,end\n"}));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(CutPage, TellsAboutHowManyPartsWhenCountingWouldTakeLong)
{
    // Lines that no part size fits: every part's end is a long search.
    const QString source = write(QStringLiteral("big.log"), QByteArray(8 << 20, 'x') + "\n");
    form->LineEndsBox->click();
    open(source);
    typeSize(QStringLiteral("1000"));
    // The estimate is the file size over the part size, rounded up: 8388609 / 1000 gives 8389.
    EXPECT_EQ(form->PartCountLabel->text(), QStringLiteral("(about 8389 parts)"));
}

TEST_F(CutPage, ThePartsBoxFillsTheSizeWithANthOfTheFileAndASizeByHandEndsIt)
{
    const QString source = write(QStringLiteral("data.bin"), QByteArray(1000, 'x'));
    open(source);
    typeParts(QStringLiteral("4"));
    EXPECT_EQ(form->ComboBox1->currentText(), QStringLiteral("Bytes"));
    EXPECT_EQ(form->InBytes->text(), QStringLiteral("250"));
    // Four parts, not a fifth empty one as a size that divides the file gives.
    EXPECT_EQ(form->PartCountLabel->text(), QStringLiteral("(4 parts)"));
    form->BitBtn4->click();
    EXPECT_EQ(partsOf(source, QStringLiteral(".bin")).size(), 4);

    // Another file: the size follows it.
    const QString other = write(QStringLiteral("other.bin"), QByteArray(10, 'x'));
    open(other);
    // A quarter of 10 bytes is rounded up to 3, which gives parts of 3, 3, 3 and 1. Rounding down
    // to 2 would need a fifth part.
    EXPECT_EQ(form->InBytes->text(), QStringLiteral("3"));
    EXPECT_EQ(form->PartCountLabel->text(), QStringLiteral("(4 parts)"));

    // A size typed, or a preset, is a size again.
    typeSize(QStringLiteral("5"));
    EXPECT_TRUE(form->PartsBox->text().isEmpty());
    // Now 5 is a plain size again and divides the 10 bytes evenly, so the parts hold 5, 5 and 0
    // bytes.
    EXPECT_EQ(form->PartCountLabel->text(), QStringLiteral("(3 parts, the last one empty)"));
    // Fills the box again, as the preset's effect could not be seen on a box that is already
    // empty.
    typeParts(QStringLiteral("2"));
    form->BitBtn33->click();
    EXPECT_TRUE(form->PartsBox->text().isEmpty());
}

TEST_F(CutPage, EqualPartsOfAFileLargerThanTheSizeBoxTakesFillItInKilobytes)
{
    const QString source = dir.file(QStringLiteral("huge.bin"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Sets the length without writing 5 GB of data.
    ASSERT_TRUE(file.resize(int64_t(5) << 30)); // sparse
    file.close();
    open(source);
    typeParts(QStringLiteral("2"));
    EXPECT_EQ(form->ComboBox1->currentText(), QStringLiteral("KB"));
    // Half of 5368709120 bytes is 2684354560, which is filled in as 2684354560 / 1024 = 2621440
    // KB.
    EXPECT_EQ(form->InBytes->text(), QStringLiteral("2621440"));
    EXPECT_EQ(form->PartCountLabel->text(), QStringLiteral("(2 parts)"));
}

TEST_F(CutPage, TheCheckBoxesAreKeptBetweenRunsAndTellTheirStateToAScreenReader)
{
    QCheckBox *lines = form->LineEndsBox;
    EXPECT_FALSE(lines->isChecked());
    // Cutting by records and repeating the first line are offered only while cutting at line ends
    // is on.
    EXPECT_FALSE(form->RecordsBox->isEnabled());
    EXPECT_FALSE(form->RepeatLineBox->isEnabled());
    lines->click();
    EXPECT_TRUE(form->RecordsBox->isEnabled());
    EXPECT_TRUE(form->RepeatLineBox->isEnabled());
    form->RepeatLineBox->click();
    EXPECT_EQ(lines->accessibleName(), QStringLiteral("Cut at line ends"));
    EXPECT_EQ(form->RepeatLineBox->accessibleName(), QStringLiteral("Repeat the first line in every part"));
    EXPECT_EQ(form->PartsBox->accessibleName(), QStringLiteral("Parts"));
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(lines);
    ASSERT_TRUE(face);
    EXPECT_TRUE(face->state().checked);

    // A .csv file checks the records box without changing the user's choice.
    open(write(QStringLiteral("a.csv"), "a\n"));
    EXPECT_TRUE(form->RecordsBox->isChecked());
    {
        // A second form stands for the next run, as it reads the stored choices afresh. Its
        // records box is unchecked although the first form's is checked, so opening the .csv file
        // stored nothing. The dialogs are declared before the form that refers to them, so they
        // outlive it.
        corvane::test::ScriptedDialogs otherDialogs;
        TForm1 next(otherDialogs);
        EXPECT_TRUE(next.LineEndsBox->isChecked());
        EXPECT_TRUE(next.RepeatLineBox->isChecked());
        EXPECT_FALSE(next.RecordsBox->isChecked());
    }
    open(write(QStringLiteral("a.txt"), "a\n"));
    // The check came from the .csv name, so a file of another kind brings back the user's own
    // choice, still unchecked. The click below changes that choice itself, and it then holds for
    // the next file too.
    EXPECT_FALSE(form->RecordsBox->isChecked());
    form->RecordsBox->click();
    open(write(QStringLiteral("b.txt"), "a\n"));
    EXPECT_TRUE(form->RecordsBox->isChecked()) << "the user's choice, for every file";
    typeParts(QStringLiteral("3"));
    EXPECT_EQ(accessibleValue(form->PartsBox), QStringLiteral("3"));
}
