// Sets cut at line ends through both pages: split on the auto-split page with
// the first line repeated, then merged on the auto-merge page, which asks to
// keep the line once; and sets of whole lines, whose parts differ in size.
#include "page_fixture.h"
#include "split/splitsettings.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>

using corvane::Answer;
using corvane::MessageForm;
using corvane::test::readAll;

namespace {

// One form carries a set through both pages: split() returns the part paths and merge() starts
// from the first of them. The tests remove the source in between, because the merge writes to that
// same path and an existing file there would bring the replacement question, for which no answer
// is scripted.
struct CutSetPages : corvane::test::JoinPageTest {
    // About 30 KB of records, some with a quoted line break.
    QByteArray original;
    QString source = dir.file("orders.csv");
    const QString header = "id,customer,note";

    void SetUp() override
    {
        // Cleared before the form is constructed, so that settings stored by an earlier test
        // cannot reach it; TearDown clears what this test leaves behind.
        QSettings(QSettings::IniFormat, QSettings::UserScope, "corvane", "corvane").clear();
        form = std::make_unique<TForm1>(dialogs);
        busy = new TForm5(form.get());
        JoinPageTest::SetUp();
        original = header.toUtf8() + "\r\n";
        // Each ninth record holds a line break inside quotes, which does not end the record:
        // record 9 is 9,"name 63","two\r\nlines".
        for (int i = 1; i <= 600; ++i)
            original += QByteArray::number(i) + ",\"name " + QByteArray::number(i * 7) + "\","
                + (i % 9 ? QByteArray("plain") : QByteArray("\"two\r\nlines\"")) + "\r\n";
        corvane::test::writeAll(source, original);
    }
    void TearDown() override { QSettings(QSettings::IniFormat, QSettings::UserScope, "corvane", "corvane").clear(); }

    // Returns the part paths in the order in which the memo lists them. An empty memo gives an
    // empty list, since splitting an empty string would yield one empty entry that counts as a
    // part.
    QStringList split(bool repeatLine, bool checksums)
    {
        form->Autosplit1Click();
        form->LineEndsBox->setChecked(true);
        form->RepeatLineBox->setChecked(repeatLine);
        form->ChecksumBox->setChecked(checksums);
        dialogs.chooseFile(source);
        form->BitBtn3->click();
        form->InBytes->setText("2000");
        form->BitBtn4->click();
        const QString text = form->Memo1->toPlainText();
        return text.isEmpty() ? QStringList() : text.split('\n');
    }
    // Merges the set, answering the question about the line (when it comes).
    void merge(const QString &firstPart, std::optional<Answer> keepLineOnce)
    {
        form->AutoMerge1Click();
        dialogs.chooseFile(firstPart);
        // No target is chosen here; the tests expect the merged file at the path of the file that
        // was split.
        form->BitBtn26->click();
        // Answers are used up in order, and the question about the line comes before the
        // confirmation.
        if (keepLineOnce)
            dialogs.answer(*keepLineOnce);
        dialogs.answer(Answer::Yes); // confirmation
        form->BitBtn27->click();
    }
};

const QString kDone = "Target File Created: ";

} // namespace

TEST_F(CutSetPages, ASetWithItsFirstLineRepeatedMergesBackByteForByteAndItsChecksumsAgree)
{
    const QStringList parts = split(true, true);
    ASSERT_GT(parts.size(), 5);
    for (const QString &part : parts) {
        const QByteArray bytes = readAll(part);
        EXPECT_TRUE(bytes.startsWith(header.toUtf8() + "\r\n")) << part.toStdString();
        // The limit includes the repeated line.
        EXPECT_LE(bytes.size(), 2000);
    }
    ASSERT_TRUE(QFile::remove(source));
    merge(parts.first(), Answer::Yes);
    const auto &messages = dialogs.messages;
    ASSERT_GE(messages.size(), 2u);
    // Counted from the end: question about the line, confirmation, done message.
    EXPECT_EQ(messages[messages.size() - 3].form, MessageForm::Confirmation);
    EXPECT_EQ(messages[messages.size() - 3].text,
              QStringLiteral("Each of the %1 parts begins with the line \"%2\". Keep this line only once, as in the "
                             "file that was split?")
                  .arg(parts.size())
                  .arg(header));
    EXPECT_EQ(shown().last(), kDone + source);
    EXPECT_EQ(readAll(source), original);
}

TEST_F(CutSetPages, AnsweredNoTheMergeJoinsThePartsAsTheyAre)
{
    const QStringList parts = split(true, false);
    // After No the line stays at the head of each part, so the expected bytes are the plain
    // concatenation, not the original.
    QByteArray joined;
    for (const QString &part : parts)
        joined += readAll(part);
    ASSERT_TRUE(QFile::remove(source));
    merge(parts.first(), Answer::No);
    EXPECT_EQ(shown().last(), kDone + source);
    EXPECT_EQ(readAll(source), joined);
}

TEST_F(CutSetPages, PartsOfWholeLinesDifferInSizeAndMergeWithoutAWarningOrRefusal)
{
    const QStringList parts = split(false, true);
    ASSERT_GT(parts.size(), 5);
    EXPECT_NE(readAll(parts[0]).size(), readAll(parts[1]).size());
    ASSERT_TRUE(QFile::remove(source));
    merge(parts.first(), std::nullopt);
    EXPECT_EQ(dialogs.messages.back().form, MessageForm::Plain);
    EXPECT_EQ(shown().last(), kDone + source);
    EXPECT_EQ(readAll(source), original);
    // The single Yes went to the confirmation.
    EXPECT_TRUE(dialogs.scriptUsedUp());
}
