// The split engine cutting at line ends and by records: the parts it writes,
// the repeated first line in the parts and their checksums, what it tells at
// the end, and a cancel while it reads where the parts end.
#include "split/splitengine.h"

#include "platform/error.h"
#include "split/checksumfile.h"
#include "split/joinscriptfiles.h"
#include "support/engine_hosts.h"
#include "support/qt_printers.h"
#include "support/temp_files.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::TempFolder;

namespace {

class ModeHost : public test::PlainSplitHost {
public:
    ModeHost(PartNaming naming, CutRule rule) : PlainSplitHost(std::move(naming)), rule(rule) {}
    CutRule rule;
    bool checksums = false;
    bool scripts = false;
    bool abort = false;
    std::optional<bool> wholePlanFirst;
    QStringList messages;
    int planWaits = 0;
    int eventRounds = 0;
    std::function<void(int round)> onEvents;
    const RunProgress *progress = nullptr;
    // What the progress said at each round of events: unit, units and
    // whether they were about; and at the end: bytes done of all.
    QStringList seen;
    QString atEnd;

    CutRule cutRule() override { return rule; }
    bool writeChecksums() override { return checksums; }
    bool writeJoinScripts() override { return scripts; }
    bool planFirst(const CutRule &cut, int64_t size) override
    {
        return wholePlanFirst ? *wholePlanFirst : SplitHost::planFirst(cut, size);
    }
    void waitForPlan(ThreadWork &work, const std::function<void(int64_t)> &) override
    {
        ++planWaits;
        work.wait();
    }
    void followProgress(const RunProgress &run) override { progress = &run; }
    void processEvents() override
    {
        if (progress)
            seen << QStringLiteral("%1 of %2%3").arg(progress->unit).arg(progress->units).arg(progress->unitsAbout ? " about" : "");
        if (onEvents)
            onEvents(++eventRounds);
    }
    void takeHeldInput() override
    {
        atEnd = QStringLiteral("%1 of %2 bytes, %3 units%4")
                    .arg(progress->bytesDone)
                    .arg(progress->totalBytes)
                    .arg(progress->units)
                    .arg(progress->unitsAbout ? " about" : "");
    }
    bool abortRequested() override { return abort; }
    bool closeRequested() override { return closing; }
    bool closing = false;
    void plainMessage(const QString &text) override { messages << text; }
};

struct TextSource {
    TempFolder dir;
    QString path;
    QByteArray bytes;
    TextSource(const QByteArray &text, const QString &name) : path(dir.file(name)), bytes(text)
    {
        test::writeAll(path, bytes);
    }
    PartNaming naming() const { return {path, dir.path(), dir.path()}; }
    QString part(int k) const { return partFileName(naming(), k); }
    QList<QByteArray> parts() const
    {
        QList<QByteArray> list;
        for (int k = 1; QFile::exists(part(k)); ++k)
            list << test::readAll(part(k));
        return list;
    }
};

QList<QByteArray> pieces(std::initializer_list<const char *> texts)
{
    QList<QByteArray> list;
    for (const char *text : texts)
        list << QByteArray(text);
    return list;
}

} // namespace

TEST(LineSplit, PartsBeginWithTheFirstLineWhichTheirChecksumsHoldAndTheWholeFileNot)
{
    TextSource source("id,name\n1,a\n2,b\n3,c\n4,d", QStringLiteral("list.csv"));
    ModeHost host(source.naming(), CutRule{CutAt::Records, true});
    host.checksums = true;
    splitFile(source.path, 16, host);

    const QList<QByteArray> parts = pieces({"id,name\n1,a\n2,b\n", "id,name\n3,c\n4,d"});
    EXPECT_EQ(source.parts(), parts);
    EXPECT_EQ(host.listed, (QStringList{source.part(1), source.part(2)}));
    EXPECT_TRUE(host.messages.isEmpty());
    // The parts' bytes and the repeated line were all counted.
    EXPECT_EQ(host.atEnd, QStringLiteral("31 of 31 bytes, 2 units"));

    const QList<ChecksumLine> lines = readChecksumFile(checksumFilePath(source.path));
    EXPECT_EQ(lines, (QList<ChecksumLine>{{QStringLiteral("list.csv_part_1.csv"), sha256Of(parts[0])},
                                          {QStringLiteral("list.csv_part_2.csv"), sha256Of(parts[1])},
                                          {QStringLiteral("list.csv"), sha256Of(source.bytes)}}));
}

TEST(LineSplit, TheCountIsKnownBeforeThePartsOrWhileTheyAreWritten)
{
    // 200000 lines of 15 bytes in parts of 1 MiB: 69905 lines a part, three parts.
    const QByteArray text = QByteArray("0123456789abcd\n").repeated(200000);
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "plan first" : "part by part");
        TextSource source(text, QStringLiteral("log.csv"));
        ModeHost host(source.naming(), CutRule{CutAt::Records});
        host.wholePlanFirst = first;
        splitFile(source.path, int64_t(1) << 20, host);
        EXPECT_EQ(source.parts().join(), text);
        EXPECT_EQ(source.parts().first().size(), 69905 * 15);
        // Rounds of events before the first part come between slices of
        // reading; read ahead, the count may be about for a while.
        host.seen.removeAll(QStringLiteral("0 of 0"));
        if (first)
            EXPECT_EQ(host.seen, (QStringList{"1 of 3", "2 of 3", "3 of 3"}));
        else
            EXPECT_TRUE(host.seen.first() == "1 of 3" || host.seen.first() == "1 of 3 about") << host.seen.first().toStdString();
        EXPECT_EQ(host.seen.last(), "3 of 3");
        EXPECT_EQ(host.atEnd, QStringLiteral("3000000 of 3000000 bytes, 3 units"));
    }
}

TEST(LineSplit, TellsAtTheEndOfPartsLargerThanTheSizeAndOfAQuoteNeverClosed)
{
    TextSource source("a\n\"long\nrecord\"\nb\n\"open\nc\n", QStringLiteral("q.tsv"));
    ModeHost host(source.naming(), CutRule{CutAt::Records});
    splitFile(source.path, 6, host);
    EXPECT_EQ(source.parts(), pieces({"a\n", "\"long\nrecord\"\n", "b\n", "\"open\nc\n"}));
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_EQ(host.messages.first(),
              QStringLiteral("2 parts are larger than the size: they hold one record each (parts 2 and 4).\r\n\r\n"
                             "A quote in the record that begins at byte 18 is never closed: that record was taken "
                             "to run to the end of the file."));
}

TEST(LineSplit, ACancelOrACloseWhileThePartsEndsAreReadLeavesNoPart)
{
    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "close" : "cancel");
        TextSource source(QByteArray("line\n").repeated(1000), QStringLiteral("a.txt"));
        ModeHost host(source.naming(), CutRule{CutAt::LineEnds, true});
        host.onEvents = [&](int) { (closing ? host.closing : host.abort) = true; };
        splitFile(source.path, 100, host);
        EXPECT_GE(host.planWaits, 1);
        EXPECT_TRUE(source.parts().isEmpty());
        EXPECT_TRUE(host.listed.isEmpty());
        // A user who closed the window gets no box.
        EXPECT_EQ(host.messages, closing ? QStringList() : QStringList{operationAbortedMessage()});
    }
}

TEST(LineSplit, AFirstLineThatCannotBeRepeatedEndsTheSplitBeforeAnyPart)
{
    TextSource source("a long first line\nb\n", QStringLiteral("a.txt"));
    ModeHost host(source.naming(), CutRule{CutAt::LineEnds, true});
    try {
        splitFile(source.path, 10, host);
        ADD_FAILURE() << "not refused";
    } catch (const Error &error) {
        EXPECT_EQ(error.message(), firstLineTooLongMessage(10));
    }
    EXPECT_TRUE(source.parts().isEmpty());
    EXPECT_FALSE(host.progressBar().isShown());
}

TEST(LineSplit, EqualPartsNeedNoPartSizeWithinTheLimit)
{
    TextSource source("abcdefghij", QStringLiteral("a.bin"));
    ModeHost host(source.naming(), CutRule{CutAt::Bytes, false, 3});
    splitFile(source.path, 0, host);
    EXPECT_EQ(source.parts(), pieces({"abcd", "efgh", "ij"}));
}

// Read part by part, a split by records knows its last part only at the end:
// parts of an earlier split above the ones known are asked about once the
// reading is whole, with the count this split makes, and deleted on Yes.
// (Records of 600000 bytes go one to a part of 1 MiB: 40 parts, where the
// count expected from the bytes is 24.)
TEST(LineSplit, EarlierPartsAreAskedAboutWithTheCountOfARecordSplitReadPartByPart)
{
    const QByteArray record = QByteArray(599999, 'r') + '\n';
    TextSource source(record.repeated(40), QStringLiteral("r.csv"));
    for (int k = 1; k <= 45; ++k)
        test::writeAll(source.part(k), "old");
    ModeHost host(source.naming(), CutRule{CutAt::Records});
    host.wholePlanFirst = false;
    host.dialogService.answer(Answer::Yes);
    splitFile(source.path, int64_t(1) << 20, host);
    EXPECT_EQ(host.dialogService.messageTexts(),
              QStringList{QStringLiteral("The folder \"%1\" holds 5 parts of an earlier split of \"r.csv\", numbered "
                                         "above the 40 parts this split makes (41 to 45). Left there, they would be "
                                         "joined with the new parts. Delete them?")
                              .arg(source.dir.path())});
    const QList<QByteArray> parts = source.parts();
    ASSERT_EQ(parts.size(), 40);
    EXPECT_EQ(parts.last(), record);
}

// A plain join of parts that repeat the first line would keep it in every
// part: such a split writes no join scripts and says why; cut at line ends
// without the line, it writes them.
TEST(LineSplit, JoinScriptsAreWrittenOnlyForPartsThatJoinPlainlyIntoTheFile)
{
    for (const bool repeat : {true, false}) {
        SCOPED_TRACE(repeat ? "first line repeated" : "at line ends");
        TextSource source("id\n1\n2\n3\n", QStringLiteral("t.csv"));
        ModeHost host(source.naming(), CutRule{CutAt::LineEnds, repeat});
        host.scripts = true;
        splitFile(source.path, 5, host);
        EXPECT_EQ(source.parts(), repeat ? pieces({"id\n1\n", "id\n2\n", "id\n3\n"}) : pieces({"id\n1\n", "2\n3\n"}));
        EXPECT_EQ(host.messages, repeat ? QStringList{noJoinScriptsForRepeatedLineMessage()} : QStringList());
        EXPECT_EQ(QFile::exists(source.dir.file(posixJoinScriptName("t.csv"))), !repeat);
        EXPECT_EQ(QFile::exists(source.dir.file(windowsJoinScriptName("t.csv"))), !repeat);
    }
}
