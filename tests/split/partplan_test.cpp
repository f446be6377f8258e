// Where the parts of a split end: by bytes, at line ends as split -C cuts,
// by the records of a CSV file, with the first line repeated, and in N
// equal parts.
#include "split/partplan.h"

#include "platform/error.h"
#include "split/partsize.h"
#include "support/error_text.h"
#include "support/qt_printers.h"
#include "support/temp_files.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>

using namespace corvane;

namespace {

// The lambda keeps its own copy of the bytes, so a planner may go on reading after the argument is
// gone. The counter is held by pointer and must outlive the reader.
ReadAt readerOf(const QByteArray &bytes, int *reads = nullptr)
{
    return [bytes, reads](char *buffer, int64_t count, int64_t offset) -> int64_t {
        if (reads)
            ++*reads;
        // A read across the end is cut short and one at or past it gives 0: with 10 bytes, 5 asked
        // for at offset 8 give 2.
        const int64_t n = std::max<int64_t>(0, std::min<int64_t>(count, bytes.size() - offset));
        std::memcpy(buffer, bytes.constData() + offset, size_t(n));
        return n;
    };
}

// The bytes of each part as the split writes them: parts 2 ... n after the
// repeated first line.
QList<QByteArray> partsOf(const PartPlanner &plan, const QByteArray &source)
{
    // Before the plan is whole its part count may be an estimate, so the ranges below would mean
    // nothing.
    EXPECT_TRUE(plan.whole());
    QList<QByteArray> parts;
    const QByteArray header = source.left(plan.repeatedLineSize());
    // Parts are numbered from 1. Part 1 already holds the first line as its own bytes; later parts
    // need it put in front, and it is empty when no line is repeated.
    for (int64_t k = 1; k <= plan.partCount(); ++k) {
        const QByteArray own = source.mid(plan.partBegin(k), plan.partEnd(k) - plan.partBegin(k));
        parts << (k == 1 ? own : header + own);
    }
    return parts;
}

QList<QByteArray> split(const QByteArray &source, const CutRule &rule, int64_t partSize)
{
    // Without a callback to stop it, work() has to finish the plan in one call. Rules that give a
    // number of equal parts are called here with a size of 0.
    PartPlanner plan(rule, partSize, source.size(), readerOf(source));
    EXPECT_TRUE(plan.work());
    return partsOf(plan, source);
}

QList<QByteArray> pieces(std::initializer_list<const char *> texts)
{
    QList<QByteArray> list;
    for (const char *text : texts)
        list << QByteArray(text);
    return list;
}

const CutRule kLines{CutAt::LineEnds};
const CutRule kRecords{CutAt::Records};

// The source is read as a C string, so a case can't hold a zero byte.
struct Case {
    const char *name;
    const char *source;
    int64_t size;
    QList<QByteArray> parts;
};

void expectCases(const CutRule &rule, const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(split(QByteArray(c.source), rule, c.size), c.parts);
    }
}

} // namespace

TEST(PartPlan, ByBytesEveryPartButTheLastHoldsTheSize)
{
    // A default rule cuts by bytes, repeats no line and asks for no number of parts.
    const CutRule bytes;
    EXPECT_EQ(split("abcdefg", bytes, 3), pieces({"abc", "def", "g"}));
    // An exact multiple leaves the last part empty; so does an empty file.
    EXPECT_EQ(split("abcdef", bytes, 3), pieces({"abc", "def", ""}));
    EXPECT_EQ(split("", bytes, 3), pieces({""}));
    // No line or record rule applies by bytes.
    EXPECT_EQ(split("a\nbcd\"e\nf", CutRule{CutAt::Bytes, true}, 4), pieces({"a\nbc", "d\"e\n", "f"}));
}

TEST(PartPlan, AtLineEndsPartsHoldWholeLinesAsSplitCCutsThem)
{
    // A cut goes after the last line end within the size: with "ab\r\ncd\r\n" and 5, the first
    // five bytes end in c, so the cut falls back to 4. Only a rest shorter than the size skips
    // this search, which is why "ab\nc" is cut at size 4 but stays whole at 5.
    expectCases(kLines, {
        {"lines that fit", "ab\ncd\nef\n", 6, pieces({"ab\ncd\n", "ef\n"})},
        {"CR LF stays together", "ab\r\ncd\r\nef\r\n", 5, pieces({"ab\r\n", "cd\r\n", "ef\r\n"})},
        {"CR alone ends no line", "ab\rcd\ref\n", 5, pieces({"ab\rcd", "\ref\n"})},
        {"no final line end", "ab\ncd\nef", 6, pieces({"ab\ncd\n", "ef"})},
        {"a line longer than the size is cut at it", "abcdefg\nh\n", 3, pieces({"abc", "def", "g\n", "h\n"})},
        {"a rest of exactly the size is cut after its line end", "ab\nc", 4, pieces({"ab\n", "c"})},
        {"a rest shorter than the size stays whole", "ab\nc", 5, pieces({"ab\nc"})},
        {"a rest of the size ending a line", "ab\ncd\n", 6, pieces({"ab\ncd\n"})},
        {"an empty file gives one empty part", "", 5, pieces({""})},
        {"a size of 1", "a\n\nb", 1, pieces({"a", "\n", "\n", "b"})},
        {"empty lines", "\n\n\n\n", 2, pieces({"\n\n", "\n\n"})},
        {"no line end at all", "abcdefgh", 3, pieces({"abc", "def", "gh"})},
    });
}

TEST(PartPlan, ByRecordsAQuotedLineBreakEndsNoRecord)
{
    // A doubled quote closes and opens again, so the field stays quoted. In the third case the
    // line break at byte 7 is therefore inside the field, and the first record runs to byte 10.
    // Unlike a long line, a long record is not cut at the size; it makes a part larger than asked.
    expectCases(kRecords, {
        {"records without quotes are lines", "a,1\nb,2\nc,3\n", 8, pieces({"a,1\nb,2\n", "c,3\n"})},
        {"a quoted line break", "a,\"x\ny\"\nb,2\n", 9, pieces({"a,\"x\ny\"\n", "b,2\n"})},
        {"a quote inside quotes", "a,\"x\"\"\ny\"\nb\n", 11, pieces({"a,\"x\"\"\ny\"\n", "b\n"})},
        {"an empty quoted field", "a,\"\"\nb,\"\"\n", 6, pieces({"a,\"\"\n", "b,\"\"\n"})},
        {"CR LF records", "a\r\n\"b\r\nc\"\r\nd\r\n", 8, pieces({"a\r\n", "\"b\r\nc\"\r\n", "d\r\n"})},
        {"a record longer than the size goes whole", "a\n\"bbbb\nbbbb\"\nc\n", 4,
         pieces({"a\n", "\"bbbb\nbbbb\"\n", "c\n"})},
        {"a long record after others starts its own part", "a\nb\ncccccccc\nd\n", 5,
         pieces({"a\nb\n", "cccccccc\n", "d\n"})},
        {"a long last record without a line end", "a\nbbbbbbb", 4, pieces({"a\n", "bbbbbbb"})},
        {"an empty file", "", 4, pieces({""})},
    });
}

TEST(PartPlan, ByRecordsTellsOfLargePartsAndAQuoteNeverClosed)
{
    // The records are 3, 14, 2, 19 and 2 bytes long. None fits beside its neighbour in 6 bytes, so
    // each is a part of its own, and the second and fourth exceed the size.
    const QByteArray source = "id\n\"long\nrecord\"\nb\n\"another\nlong one\"\nc\n";
    PartPlanner plan(kRecords, 6, source.size(), readerOf(source));
    ASSERT_TRUE(plan.work());
    EXPECT_EQ(plan.oversizedParts(), (QList<int64_t>{2, 4}));
    EXPECT_FALSE(plan.unclosedQuoteFrom());
    EXPECT_EQ(recordNotes(plan),
              QStringLiteral("2 parts are larger than the size: they hold one record each (parts 2 and 4)."));

    // An open quote runs to the end of the file, taking its line breaks.
    const QByteArray unclosed = "a\nb\n\"c\nd\ne\n";
    // The first two records fill 4 bytes exactly. The open quote starts at offset 4 and takes the
    // remaining 7 bytes, so the part is both oversized and unclosed, and the notes must tell both.
    PartPlanner open(kRecords, 4, unclosed.size(), readerOf(unclosed));
    ASSERT_TRUE(open.work());
    EXPECT_EQ(partsOf(open, unclosed), pieces({"a\nb\n", "\"c\nd\ne\n"}));
    EXPECT_EQ(open.unclosedQuoteFrom(), 4);
    EXPECT_EQ(recordNotes(open), QStringLiteral("1 part is larger than the size: it holds one record (part 2).\r\n\r\n"
                                                "A quote in the record that begins at byte 4 is never closed: that "
                                                "record was taken to run to the end of the file."));

    const QByteArray plain = "a\nb\n";
    // With neither an oversized part nor an open quote there is no note at all, not an empty text.
    PartPlanner quiet(kRecords, 2, plain.size(), readerOf(plain));
    ASSERT_TRUE(quiet.work());
    EXPECT_FALSE(recordNotes(quiet));
}

TEST(PartPlan, TheRepeatedFirstLineBeginsEveryLaterPartAndCountsInItsSize)
{
    // The repeated line takes its bytes from each later part's room. With "id\n" and a size of 6,
    // 3 bytes are left, so "abcdef\n" becomes "abc", "def" and a lone line end, the last two each
    // behind the line.
    const CutRule lines{CutAt::LineEnds, true};
    expectCases(lines, {
        {"with a final line end", "id\na\nb\nc\n", 7, pieces({"id\na\nb\n", "id\nc\n"})},
        {"without one", "id\na\nb\nc", 7, pieces({"id\na\nb\n", "id\nc"})},
        {"a body line longer than the room is cut", "id\nabcdef\n", 6, pieces({"id\nabc", "id\ndef", "id\n\n"})},
        {"only the first line", "id\n", 5, pieces({"id\n"})},
        {"one line without an end", "id", 5, pieces({"id"})},
        {"CR LF", "id\r\na\r\nb\r\n", 8, pieces({"id\r\na\r\n", "id\r\nb\r\n"})},
    });
    // In the second case the line leaves 4 bytes of room for a record of 12. The record is still
    // not cut, so part 1 grows to 14 bytes.
    const CutRule records{CutAt::Records, true};
    expectCases(records, {
        {"records", "h,x\n\"a\nb\"\nc\n", 10, pieces({"h,x\n\"a\nb\"\n", "h,x\nc\n"})},
        {"a long record goes whole after the line", "h\n\"aaaa\nbbbb\"\nc\n", 6,
         pieces({"h\n\"aaaa\nbbbb\"\n", "h\nc\n"})},
    });
}

TEST(PartPlan, AFirstLineThatCannotBeRepeatedIsRefused)
{
    // The size must be larger than the first line: "abcd\n" fills all 5 bytes and would leave
    // later parts no room to advance. The last case is refused for its quoted line break alone,
    // since its 10 bytes would fit easily in 20.
    const struct {
        const char *name;
        CutRule rule;
        const char *source;
        int64_t size;
        QString message;
    } cases[] = {
        {"no room after it", {CutAt::LineEnds, true}, "abcd\nef\n", 5, firstLineTooLongMessage(5)},
        {"longer than the size, no line end", {CutAt::LineEnds, true}, "abcdefgh", 5, firstLineTooLongMessage(5)},
        {"a first record over two lines", {CutAt::Records, true}, "\"a\nb\"\nc\nd\n", 20,
         firstRecordSpansLinesMessage()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray source(c.source);
        PartPlanner plan(c.rule, c.size, source.size(), readerOf(source));
        // Only the program's own Error counts as a refusal; a plan that ends normally is a failure
        // here.
        try {
            plan.work();
            ADD_FAILURE() << "not refused";
        } catch (const Error &error) {
            EXPECT_EQ(error.message(), c.message);
        }
    }
}

TEST(PartPlan, EqualPartsShareTheSourceAsEvenlyAsTheCutAllows)
{
    // By bytes: parts of the size divided by N, rounded up; no empty part.
    EXPECT_EQ(split("abcdefgh", CutRule{CutAt::Bytes, false, 4}, 0), pieces({"ab", "cd", "ef", "gh"}));
    // 10 bytes in 4 parts give a size of 3 after rounding up, and the last part takes the 1 byte
    // left.
    EXPECT_EQ(split("abcdefghij", CutRule{CutAt::Bytes, false, 4}, 0), pieces({"abc", "def", "ghi", "j"}));
    // An empty source gives one empty part whatever number was asked for.
    EXPECT_EQ(split("", CutRule{CutAt::Bytes, false, 4}, 0), pieces({""}));

    // At line ends each cut lies at the end nearest to its share.
    const CutRule lines{CutAt::LineEnds, false, 3};
    // The shares of 18 bytes end at 6 and 12, which are line ends already.
    EXPECT_EQ(split("aa\nbb\ncc\ndd\nee\nff\n", lines, 0), pieces({"aa\nbb\n", "cc\ndd\n", "ee\nff\n"}));
    // The shares of 17 bytes end near 5.7 and 11.3. The line ends lie at 2, 13, 15 and 17, so the
    // nearest are 2 and 13, and the long line stays whole between them.
    EXPECT_EQ(split("a\nbbbbbbbbbb\nc\nd\n", lines, 0), pieces({"a\n", "bbbbbbbbbb\n", "c\nd\n"}));
    // Fewer line ends than cuts: fewer parts, never an empty one.
    EXPECT_EQ(split("abc\ndef", CutRule{CutAt::LineEnds, false, 5}, 0), pieces({"abc\n", "def"}));
    // The only line end is the end of the file, so there is no place for a cut.
    EXPECT_EQ(split("abcdef\n", lines, 0), pieces({"abcdef\n"}));
    // With the first line repeated, the rest is shared.
    EXPECT_EQ(split("id\na\nb\nc\nd\n", CutRule{CutAt::LineEnds, true, 2}, 0), pieces({"id\na\nb\n", "id\nc\nd\n"}));
    // By records, a quoted line break is no place to cut.
    EXPECT_EQ(split("a\n\"b\nc\"\nd\ne\n", CutRule{CutAt::Records, false, 2}, 0), pieces({"a\n\"b\nc\"\n", "d\ne\n"}));
}

TEST(PartPlan, PlanningStopsAtAnyReadAndGoesOnToTheSamePlan)
{
    // A fixed seed makes the same source on every run, so a failure can be repeated.
    std::mt19937 random(11);
    QByteArray source = "id,name\n";
    while (source.size() < 300000) {
        // About one line in twenty may reach 8999 bytes. That is more than the part size of 5000,
        // so cut lines and oversized records both occur.
        const int length = random() % 20 == 0 ? int(random() % 9000) : int(random() % 120);
        QByteArray line(length, 'x');
        // The quoted field holds a line break, so these records span two lines and the two kinds
        // of cut differ.
        if (random() % 3 == 0)
            line.insert(0, "\"q\nq\",");
        source += line + '\n';
    }
    for (const CutRule &rule : {CutRule{CutAt::LineEnds}, CutRule{CutAt::Records, true},
                                CutRule{CutAt::LineEnds, false, 7}, CutRule{CutAt::Records, false, 7}}) {
        PartPlanner whole(rule, 5000, source.size(), readerOf(source));
        ASSERT_TRUE(whole.work());
        int reads = 0;
        PartPlanner stepwise(rule, 5000, source.size(), readerOf(source, &reads));
        int rounds = 0;
        // One read per round: each round's first look says go on, the next says stop.
        bool asked = false;
        // The callback answers true, then false. A round that is stopped thus makes one read
        // before work() returns false, and the next call must take up where it left off.
        while (!stepwise.work([&] { return asked = !asked; })) {
            asked = false;
            ++rounds;
            EXPECT_LE(stepwise.reached(), source.size());
        }
        // The last round also makes one read but ends with the plan whole, so it is not counted in
        // the loop.
        EXPECT_EQ(reads, rounds + 1);
        EXPECT_EQ(partsOf(stepwise, source), partsOf(whole, source));
        EXPECT_EQ(stepwise.oversizedParts(), whole.oversizedParts());
    }
}

TEST(PartPlan, CountsPartsWithoutReadingByBytesAndEstimatesThemBeforeAScan)
{
    int reads = 0;
    // By bytes the count follows from the sizes: 95 / 10 + 1 = 10. The plan is whole before work()
    // is called.
    PartPlanner bytes(CutRule{}, 10, 95, readerOf(QByteArray(95, 'x'), &reads));
    EXPECT_TRUE(bytes.whole());
    EXPECT_EQ(bytes.partCount(), 10);
    EXPECT_EQ(reads, 0);

    // Lines of 10 bytes don't fill parts of 25, so each part holds 20 and the real count is above
    // the estimate. The count is final only once the plan is whole.
    const QByteArray source = QByteArray("abcdefghi\n").repeated(10);
    PartPlanner lines(kLines, 25, source.size(), readerOf(source));
    EXPECT_FALSE(lines.whole());
    EXPECT_EQ(lines.partCount(), 4); // about 100 / 25
    ASSERT_TRUE(lines.work());
    EXPECT_EQ(lines.partCount(), 5); // two lines of ten in each part
}

TEST(PartPlan, RefusesMorePartsThanASplitMayNumber)
{
    // 3 GiB in parts of one byte would need more than 2147483647 parts. The reader gives no bytes,
    // so no source of that size has to exist.
    PartPlanner plan(kLines, 1, int64_t(3) << 30, [](char *, int64_t, int64_t) -> int64_t { return 0; });
    try {
        plan.work();
        ADD_FAILURE() << "not refused";
    } catch (const Error &error) {
        EXPECT_EQ(error.message(), partCountLimitMessage());
    }
}

namespace {

// Records as a plain reading finds them, byte by byte: the reference for
// the scan's masks.
QList<QByteArray> recordsOneByOne(const QByteArray &source, int64_t size)
{
    // Each entry is the offset just past a line end, so it can serve directly as the end of one
    // part and the beginning of the next.
    std::vector<int64_t> ends;
    bool quoted = false;
    for (qsizetype i = 0; i < source.size(); ++i) {
        if (source.at(i) == '"')
            quoted = !quoted;
        else if (source.at(i) == '\n' && !quoted)
            ends.push_back(i + 1);
    }
    QList<QByteArray> parts;
    int64_t begin = 0;
    while (begin < source.size()) {
        // A rest shorter than the size goes whole even without a final line end. A rest of exactly
        // the size still goes through the search below.
        if (source.size() - begin < size) {
            parts << source.mid(begin);
            break;
        }
        // The ends are in ascending order, so fit finishes as the last one within the size and
        // over stays at the first one beyond it. -1 means none was found.
        int64_t fit = -1, over = -1;
        for (const int64_t end : ends) {
            if (end <= begin)
                continue;
            if (end - begin <= size)
                fit = end;
            else if (over < 0)
                over = end;
        }
        // Records that fit come first, then one long record whole, then everything left. For
        // "a\nbbbbbbb" and size 4 the first end is 2; from there no end is left, so the second is
        // 9. The end always lies past begin, so the loop advances.
        const int64_t end = fit > 0 ? fit : over > 0 ? over : source.size();
        parts << source.mid(begin, end - begin);
        begin = end;
    }
    if (parts.isEmpty())
        parts << QByteArray();
    return parts;
}

} // namespace

TEST(PartPlan, RecordsAcrossBlocksAndReadsAgreeWithAPlainReading)
{
    std::mt19937 random(5);
    // The string's closing zero is a seventh element; taking the index modulo 6 leaves it out.
    const char alphabet[] = "ab,\"\n\r";
    for (int round = 0; round < 60; ++round) {
        QByteArray source(int(random() % 5000), 'x');
        for (char &c : source)
            c = alphabet[random() % 6];
        // Keep the quotes closed mostly, so that records end.
        if (source.count('"') % 2 && random() % 4)
            source += '"';
        // Sizes from 1 to 300 against sources of up to 5000 bytes put the cuts at many different
        // offsets.
        const int64_t size = 1 + int64_t(random() % 300);
        SCOPED_TRACE(testing::Message() << "round " << round << ", size " << size);
        EXPECT_EQ(split(source, kRecords, size), recordsOneByOne(source, size));
    }
}

namespace {

// The parts coreutils split -C writes for the source.
QList<QByteArray> splitC(const QString &folder, const QByteArray &source, int64_t size)
{
    // Parts left from the round before would otherwise be listed with the new ones when this
    // source makes fewer.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    test::writeAll(folder + QStringLiteral("/source"), source);
    QProcess split;
    split.setWorkingDirectory(folder);
    // Suffixes of six letters leave enough names for very small sizes, and their equal length
    // makes the order by name the order of the parts.
    split.start(QStringLiteral("split"), {QStringLiteral("-a"), QStringLiteral("6"), QStringLiteral("-C"),
                                          QString::number(size), QStringLiteral("source"), QStringLiteral("part_")});
    EXPECT_TRUE(split.waitForFinished(60000));
    QList<QByteArray> parts;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("part_*")}, QDir::Files, QDir::Name))
        parts << test::readAll(folder + QLatin1Char('/') + name);
    return parts;
}

} // namespace

TEST(PartPlan, AtLineEndsThePartsAreThoseOfSplitC)
{
    if (QStandardPaths::findExecutable(QStringLiteral("split")).isEmpty())
        GTEST_SKIP() << "no coreutils split here";
    test::TempFolder dir;
    std::mt19937 random(3);
    for (int round = 0; round < 80; ++round) {
        // Lines mostly short, now and then longer than the parts; CR LF and
        // CR alone among them, and sometimes no final line end.
        const bool small = round < 40;
        // The first 40 rounds use short sources and sizes up to 50, where edge cases are frequent;
        // the others use sources that need larger reads. A target of 0 gives an empty source.
        const int64_t target = small ? int64_t(random() % 400) : int64_t(random() % 300000);
        const int longest = small ? std::array{3, 10, 40}[random() % 3] : std::array{40, 200, 5000, 70000}[random() % 4];
        QByteArray source;
        while (source.size() < target) {
            source += QByteArray(int(random() % (longest + 1)), char('a' + random() % 26));
            source += std::array{"\n", "\r\n", "\r", "\n"}[random() % 4];
        }
        // Taking off the last byte removes a line end, or leaves a lone CR where the source ended
        // in CR LF.
        if (random() % 3 == 0 && !source.isEmpty())
            source.chop(1);
        const int64_t size = small ? 1 + int64_t(random() % 50) : 1000 + int64_t(random() % 150000);
        SCOPED_TRACE(testing::Message() << "round " << round << ": " << source.size() << " bytes, size " << size);
        QList<QByteArray> expected = splitC(dir.path() + QStringLiteral("round"), source, size);
        // split writes nothing for an empty file, the split one empty part.
        if (source.isEmpty())
            expected << QByteArray();
        ASSERT_EQ(split(source, kLines, size), expected);
    }
}
