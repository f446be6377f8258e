// Split, then merge: the merged file is the source byte for byte, for part
// sizes around the copy buffer and sources of 0, 1, P - 1, P, P + 1 and more
// bytes, through the engines and through the two pages.
#include "fault_checks.h"

#include "app/Unit1.h"
#include "join/mergediscovery.h"
#include "platform/filestream.h"
#include "split/Unit5.h"
#include "support/engine_hosts.h"
#include "support/temp_files.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <random>

using corvane::Answer;
namespace test = corvane::test;

namespace {

// Source sizes for a part size P: the edges around one and two parts, and a
// random size of at most 40 parts.
QList<int64_t> sizesAround(int64_t P, std::mt19937 &random)
{
    QList<int64_t> sizes{0, 1, P - 1, P, P + 1, 2 * P - 1, 2 * P, 2 * P + 1};
    sizes << std::uniform_int_distribution<int64_t>(0, std::min<int64_t>(40 * P, 400 * 1024))(random);
    sizes.removeIf([](int64_t s) { return s < 0; });
    return sizes;
}

TEST(RoundTrip, AutoSplitThenAutoMergeThroughTheEnginesGivesTheSource)
{
    std::mt19937 random(8);
    QList<int64_t> partSizes{1, 2, 7, 4096, corvane::kCopyBufferSize - 1, corvane::kCopyBufferSize,
                             corvane::kCopyBufferSize + 1};
    for (int i = 0; i < 4; ++i)
        partSizes << std::uniform_int_distribution<int64_t>(3, 300 * 1024)(random);

    int run = 0;
    for (int64_t P : partSizes) {
        for (int64_t S : sizesAround(P, random)) {
            SCOPED_TRACE(QStringLiteral("source of %1 bytes in parts of %2").arg(S).arg(P).toStdString());
            test::TempFolder dir;
            const QByteArray bytes = test::patternBytes(S, unsigned(++run));
            const QString source = dir.write("data.bin", bytes);
            const QString parts = dir.folder("parts");
            ASSERT_TRUE(QDir().mkdir(parts));

            test::PlainSplitHost splitHost({source, dir.path(), parts});
            corvane::splitFile(source, P, splitHost);
            ASSERT_EQ(splitHost.listed.size(), S / P + 1);

            const corvane::MergeSet set = corvane::discoverMergeSet(parts + "data.bin_part_1.bin", corvane::fileExists);
            EXPECT_EQ(set.parts, splitHost.listed);
            ASSERT_EQ(set.mergedName, parts + "data.bin");
            if (set.parts.size() < 2) {
                // A single part is the source already; no join takes one part.
                EXPECT_TRUE(test::readAll(set.parts.value(0)) == bytes);
                continue;
            }
            test::PlainJoinHost joinHost;
            joinHost.dialogService.answer(Answer::Yes);
            test::PlainBar bar;
            corvane::joinFiles(set.parts, set.mergedName, bar, joinHost, corvane::JoinPage::AutoMerge);
            EXPECT_TRUE(test::readAll(set.mergedName) == bytes);
        }
    }
}

struct PageRoundTrip : ::testing::Test {
    test::ScriptedDialogs dialogs;
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>(dialogs);
    TForm5 *busy = new TForm5(form.get());
    test::TempFolder dir;

    void SetUp() override
    {
        form->setBusyDialog(busy);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
};

// Parts beside the source, merged back over it: the page warns before it
// replaces the source, and the merged file has the source's bytes.
TEST_F(PageRoundTrip, SplitBesideTheSourceAndMergedOverItGivesTheSameBytes)
{
    std::mt19937 random(42);
    for (int run = 0; run < 6; ++run) {
        const int64_t P = std::uniform_int_distribution<int64_t>(1, 70000)(random);
        const int64_t S = std::uniform_int_distribution<int64_t>(P, std::min<int64_t>(30 * P, 300000))(random);
        SCOPED_TRACE(QStringLiteral("source of %1 bytes in parts of %2").arg(S).arg(P).toStdString());
        const QString source = dir.write(QStringLiteral("film%1.mkv").arg(run), test::patternBytes(S, unsigned(run)));
        const QByteArray sum = test::checksumOf(source);

        dialogs.chooseFile(source);
        form->BitBtn3->click();
        form->InBytes->setText(QString::number(P));
        form->BitBtn4->click();
        const QStringList parts = form->Memo1->toPlainText().split('\n');
        ASSERT_EQ(parts.size(), S / P + 1);

        dialogs.chooseFile(parts[0]);
        form->BitBtn26->click();
        ASSERT_EQ(form->ListBox2->count(), parts.size());
        ASSERT_EQ(form->Edit5->text(), source);
        dialogs.answer(Answer::Yes); // join
        dialogs.answer(Answer::Yes); // replace the source
        form->BitBtn27->click();
        EXPECT_TRUE(dialogs.failureReports.isEmpty());
        EXPECT_EQ(test::checksumOf(source), sum);
        for (const QString &part : parts)
            QFile::remove(part);
    }
}

} // namespace
