// Sets split with their first line repeated, and sets cut at line ends: how
// the merge recognises them, and the join that keeps the line once.
#include "join/joinengine.h"
#include "join/repeatedline.h"
#include "join/splitsetfit.h"

#include "support/engine_hosts.h"
#include "support/error_text.h"
#include "support/qt_printers.h"
#include "support/temp_files.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Writes real files, since the functions under test take paths and read the contents themselves.
// Names count from 1 in the order of the list.
struct Parts {
    test::TempFolder dir;
    QStringList write(const QList<QByteArray> &contents)
    {
        QStringList paths;
        for (qsizetype k = 0; k < contents.size(); ++k)
            paths << dir.write(QStringLiteral("t.csv_part_%1.csv").arg(k + 1), contents.at(k));
        return paths;
    }
};

} // namespace

// The line includes its line end, so a later part holding just "id" does not match "id\n". Without
// a line end in part 1, or without a second part, there is nothing that could be called repeated.
TEST(RepeatedLine, FoundWhenEveryLaterPartBeginsWithPartOnesFirstLine)
{
    const struct {
        const char *name;
        QList<QByteArray> parts;
        std::optional<QByteArray> line;
    } cases[] = {
        {"every part", {"id,x\n1\n", "id,x\n2\n", "id,x\n3"}, QByteArray("id,x\n")},
        {"CR LF kept with the line", {"h\r\na\r\n", "h\r\nb\r\n"}, QByteArray("h\r\n")},
        {"a part without it", {"id\n1\n", "id\n2\n", "2\n"}, std::nullopt},
        {"a part that only begins the same", {"id\n1\n", "id"}, std::nullopt},
        {"part 1 has no line end", {"id", "id"}, std::nullopt},
        {"one part only", {"id\n1\n"}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Parts parts;
        EXPECT_EQ(repeatedFirstLine(parts.write(c.parts)), c.line);
    }
    // A part that cannot be read gives no line, even though the parts before it agree.
    Parts gone;
    QStringList paths = gone.write({"id\n1\n", "id\n2\n"});
    paths << gone.dir.file(QStringLiteral("missing"));
    EXPECT_EQ(repeatedFirstLine(paths), std::nullopt);

    // The question shows the line without its CR LF, which would otherwise break the quoted text.
    EXPECT_EQ(keepLineOnceQuestion(3, "id,name,price\r\n"),
              QStringLiteral("Each of the 3 parts begins with the line \"id,name,price\". Keep this line only once, as "
                             "in the file that was split?"));
}

// The last part is exempt from the line feed, as the "k" in the first case shows. A line longer
// than the part size has to be cut, so a full-sized part may end anywhere: "abcd" and "ghij" have
// the largest size, 4, and pass. With "ab", "cd", "efg" the largest size is 3, so the 2-byte parts
// no longer pass as full.
TEST(RepeatedLine, PartsCutAtLineEndsEndWithALineFeedOrAreTheLargest)
{
    const struct {
        const char *name;
        QList<QByteArray> parts;
        bool lineEnds;
    } cases[] = {
        {"whole lines of many sizes", {"ab\ncd\n", "efg\n", "h\nij\n", "k"}, true},
        {"a long line cut at the size", {"abcd", "ef\n", "ghij", "k\n"}, true},
        {"a part cut inside a line, shorter than the largest", {"abcd\n", "ef", "g\n"}, false},
        {"an empty part", {"ab\n", "", "c\n"}, false},
        {"parts cut inside lines, a last one larger", {"ab", "cd", "efg"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Parts parts;
        EXPECT_EQ(partsEndAtLineEnds(parts.write(c.parts)), c.lineEnds);
    }
}

// The parts hold 7, 5 and 4 bytes. Dropping the 3-byte line from parts 2 and 3 leaves 10 bytes in
// the target.
TEST(RepeatedLine, TheJoinKeepsTheLineOnceAndStillHashesItInEachPart)
{
    Parts parts;
    const QList<QByteArray> contents = {"id\n1\n2\n", "id\n3\n", "id\n4"};
    const QStringList paths = parts.write(contents);
    const QString target = parts.dir.file(QStringLiteral("t.csv"));
    SetChecksums checksums;
    checksums.parts = paths;
    // Part digests cover the files as they are on disk, repeated line included, while the whole
    // digest covers the result with the line once. Hashing only the bytes written would make parts
    // 2 and 3 differ.
    for (const QByteArray &part : contents)
        checksums.partDigests << sha256Of(part);
    checksums.whole = sha256Of("id\n1\n2\n3\n4");

    test::PlainJoinHost host;
    // One answer is enough for this run, because the target does not exist yet; the second run
    // finds it and asks about overwriting too.
    host.dialogService.answer(Answer::Yes);
    test::PlainBar bar;
    joinFiles(paths, target, bar, host, JoinPage::AutoMerge, checksums, "id\n");
    EXPECT_EQ(test::readAll(target), QByteArray("id\n1\n2\n3\n4"));
    EXPECT_EQ(host.dialogService.messageTexts().last(), joinDoneText(target));

    // A part changed since the line was found: the run stops there.
    test::writeAll(paths[2], "iD\n4");
    host.dialogService.answer(Answer::Yes); // confirmation
    host.dialogService.answer(Answer::Yes); // overwrite
    // No checksums are passed, so only the comparison with the line can stop this run. It is exact
    // to the byte: "iD" is not "id".
    EXPECT_EQ(test::errorOf([&] { joinFiles(paths, target, bar, host, JoinPage::AutoMerge, std::nullopt, "id\n"); }),
              partLacksLineMessage(paths[2]));
}
