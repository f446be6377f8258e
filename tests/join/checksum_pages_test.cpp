// Split sets with checksum files, through the pages: the auto-split page's
// check box and the file it writes, a checksum file from an earlier split,
// and the merge that checks the bytes while it joins them.
#include "join/setcheck.h"
#include "page_fixture.h"
#include "split/checksumfile.h"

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
// success, and leaves the joined file for the user to look at.
TEST_F(ChecksumPages, AFlippedByteIsReportedAsThePartThatHoldsIt)
{
    const QStringList parts = splitWithChecksums();
    ASSERT_EQ(parts.size(), 11);
    ASSERT_TRUE(QFile::remove(source));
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
        for (const QString &text : shown())
            EXPECT_FALSE(text.startsWith(kDone));
        QByteArray joined = original;
        joined[(k - 1) * 100 + 17] = char(joined[(k - 1) * 100 + 17] ^ 0x20);
        EXPECT_EQ(readAll(source), joined);
        flipByte(parts[k - 1], 17);
        ASSERT_TRUE(QFile::remove(source));
    }
}

// A checksum file that lists only the whole file says nothing of the parts:
// the merge checks the whole file alone.
TEST_F(ChecksumPages, AFileListingOnlyTheWholeFileIsKeptAndChecksTheWholeFile)
{
    const QByteArray wholeOnly = "0000000000000000000000000000000000000000000000000000000000000000  movie.avi\n";
    corvane::test::writeAll(checksumFile, wholeOnly);
    const QStringList parts = split();
    ASSERT_EQ(parts.size(), 11);
    EXPECT_EQ(readAll(checksumFile), wholeOnly);

    ASSERT_TRUE(QFile::remove(source));
    merge(parts[0]);
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().form, MessageForm::Error);
    EXPECT_TRUE(dialogs.messages.back().text.contains("its SHA-256 checksum differs"));
    EXPECT_EQ(readAll(source), original);
}

// A checksum file of an earlier split of this file would be wrong for the new
// parts: any split removes it before it writes them, even one cancelled or
// made without checksums.
TEST_F(ChecksumPages, ASplitRemovesTheChecksumFileOfAnEarlierSplitAndACancelledOneWritesNone)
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

    // Cancelled while the first part is written, with the box on. (Cancelled
    // before it, the old parts and their checksum file would still agree.)
    ASSERT_EQ(splitWithChecksums().size(), 11);
    ASSERT_TRUE(QFile::exists(checksumFile));
    dialogs.clear();
    QTimer::singleShot(0, busy, [this] { QTimer::singleShot(0, busy, [this] { busy->BitBtn1->click(); }); });
    EXPECT_EQ(split().size(), 1);
    EXPECT_EQ(shown(), QStringList{"Operation Aborted."});
    EXPECT_FALSE(QFile::exists(checksumFile));
}
