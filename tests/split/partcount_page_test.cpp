// The auto-split page tells how many parts a split will write before it runs,
// beside the size of the parts, and the split then writes exactly that many.
#include "app/Unit1.h"
#include "support/window_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

struct PartCountLabel : corvane::test::WindowTest {
    QString fileOf(qint64 size)
    {
        const QString path = dir.file(QStringLiteral("source-%1.bin").arg(size));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_TRUE(f.write(QByteArray(size, 'x')) == size);
        return path;
    }
    void open(const QString &path)
    {
        dialogs.chooseFile(path);
        form->BitBtn3->click();
    }
    void typeSize(const QString &text)
    {
        form->InBytes->clear();
        QTest::keyClicks(form->InBytes, text);
    }
    QString shown() const { return form->PartCountLabel->text(); }
};

} // namespace

TEST_F(PartCountLabel, TellsThePartsOfTheChosenFileAndSizeAndTheSplitWritesThem)
{
    const struct {
        qint64 source;
        const char *size;
        int unit;
        const char *text;
        int parts;
    } cases[] = {
        {0, "10", 0, "(1 part, empty)", 1},
        {9, "10", 0, "(1 part)", 1},
        {20, "10", 0, "(3 parts, the last one empty)", 3},
        {21, "10", 0, "(3 parts)", 3},
        {2048, "1", 1, "(3 parts, the last one empty)", 3},
        {3000, "1", 1, "(3 parts)", 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString source = fileOf(c.source);
        open(source);
        typeSize(QString::fromLatin1(c.size));
        form->ComboBox1->setCurrentIndex(c.unit);
        form->ComboBox1->activated(c.unit);
        EXPECT_EQ(shown(), QString::fromLatin1(c.text));
        // Beside the output size, on its row.
        EXPECT_EQ(form->PartCountLabel->y(), form->Label5->y());
        EXPECT_GT(form->PartCountLabel->x(), form->Label5->x());

        form->BitBtn4->click();
        EXPECT_EQ(form->Memo1->toPlainText().split('\n').size(), c.parts);
        EXPECT_TRUE(QFile::exists(source + QStringLiteral("_part_%1.bin").arg(c.parts)));
        EXPECT_FALSE(QFile::exists(source + QStringLiteral("_part_%1.bin").arg(c.parts + 1)));
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(PartCountLabel, FollowsTheOutputSizeLabelAndTheFile)
{
    // Nothing to count before a file and a size are known.
    EXPECT_TRUE(shown().isEmpty());
    typeSize("10");
    EXPECT_TRUE(shown().isEmpty());
    // A file chosen after the size counts at once.
    open(fileOf(25));
    EXPECT_EQ(shown(), "(3 parts)");
    // A preset counts in its own size.
    form->BitBtn31->click();
    EXPECT_EQ(shown(), "(1 part)");
    // Emptying the size box keeps the output size label, and the count with it.
    form->InBytes->clear();
    EXPECT_EQ(form->Label5->text(), "(Output File Size: 1440000 Bytes)");
    EXPECT_EQ(shown(), "(1 part)");
    // A size the split refuses counts nothing; a missing file neither.
    typeSize("0");
    EXPECT_TRUE(shown().isEmpty());
    typeSize("5");
    EXPECT_EQ(shown(), "(6 parts, the last one empty)");
    open(dir.file("missing.bin"));
    EXPECT_TRUE(shown().isEmpty());
}
