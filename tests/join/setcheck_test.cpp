// The check of a split set against its checksum file before it is merged:
// every listed part present with a size a split makes, the page's list the
// same parts, nothing unlisted after the last; and the summary the page shows.
#include "join/setcheck.h"
#include "support/error_text.h"
#include "support/temp_files.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace corvane;

namespace {

// A set of three parts of 4, 4 and 2 bytes in /v, and its checksum file.
struct SetOnDisk {
    QMap<QString, int64_t> sizes{{"/v/m.avi_part_1.avi", 4}, {"/v/m.avi_part_2.avi", 4}, {"/v/m.avi_part_3.avi", 2}};
    SetChecksums checksums{"/v/m.avi.sha256",
                           {"/v/m.avi_part_1.avi", "/v/m.avi_part_2.avi", "/v/m.avi_part_3.avi"},
                           {},
                           std::nullopt};
    QStringList listed = checksums.parts;

    std::optional<QString> failure() const
    {
        return setCheckFailure(checksums, listed, [this](const QString &path) -> std::optional<int64_t> {
            if (!sizes.contains(path))
                return std::nullopt;
            return sizes.value(path);
        });
    }
};

} // namespace

TEST(SetCheck, AWholeSetPasses)
{
    SetOnDisk set;
    EXPECT_EQ(set.failure(), std::nullopt);
    set.sizes["/v/m.avi_part_3.avi"] = 0; // an empty last part is what a split of a multiple makes
    EXPECT_EQ(set.failure(), std::nullopt);
}

TEST(SetCheck, EachWayASetIsNotWholeIsNamed)
{
    const struct {
        const char *name;
        std::function<void(SetOnDisk &)> change;
        const char *expected; // what the message starts with
    } cases[] = {
        {"a listed part is missing", [](SetOnDisk &s) { s.sizes.remove("/v/m.avi_part_2.avi"); },
         "The part \"/v/m.avi_part_2.avi\" is missing. The checksum file \"/v/m.avi.sha256\" lists 3 parts"},
        {"the page lists fewer (parts removed, then found again)",
         [](SetOnDisk &s) { s.listed.removeLast(); },
         "The parts listed here do not match the checksum file \"/v/m.avi.sha256\", which names "
         "\"/v/m.avi_part_3.avi\" as part 3."},
        {"a middle part of another size", [](SetOnDisk &s) { s.sizes["/v/m.avi_part_2.avi"] = 3; },
         "The part \"/v/m.avi_part_2.avi\" holds 3 bytes, so it is not the part the checksum file"},
        {"a last part larger than the first", [](SetOnDisk &s) { s.sizes["/v/m.avi_part_3.avi"] = 5; },
         "The part \"/v/m.avi_part_3.avi\" holds 5 bytes"},
        {"an unlisted part on the page",
         [](SetOnDisk &s) {
             s.listed << "/v/m.avi_part_4.avi";
             s.sizes["/v/m.avi_part_4.avi"] = 1;
         },
         "The part \"/v/m.avi_part_4.avi\" is not listed in the checksum file \"/v/m.avi.sha256\", which lists 3 "
         "parts."},
        {"an unlisted part that turned up after the set was listed",
         [](SetOnDisk &s) { s.sizes["/v/m.avi_part_4.avi"] = 1; },
         "The part \"/v/m.avi_part_4.avi\" is not listed"},
        {"the page lists another set", [](SetOnDisk &s) { s.listed[1] = "/w/m.avi_part_2.avi"; },
         "The parts listed here do not match the checksum file \"/v/m.avi.sha256\", which names "
         "\"/v/m.avi_part_2.avi\" as part 2."},
    };
    for (const auto &c : cases) {
        SetOnDisk set;
        c.change(set);
        const std::optional<QString> failure = set.failure();
        ASSERT_TRUE(failure) << c.name;
        EXPECT_TRUE(failure->startsWith(QString::fromUtf8(c.expected))) << c.name << ": " << failure->toStdString();
    }
}

TEST(SetCheck, AChecksumFileOfTheWholeFileOnlyLeavesThePartsToTheJoin)
{
    SetOnDisk set;
    set.checksums.parts.clear();
    set.sizes["/v/m.avi_part_2.avi"] = 1;
    EXPECT_EQ(set.failure(), std::nullopt);
}

TEST(SetCheck, TheChecksumFileBesideTheSetIsReadIntoPartsAndTheWhole)
{
    test::TempFolder dir;
    const QString merged = dir.file("m.avi");
    EXPECT_EQ(findSetChecksums(merged).finding, ChecksumFileFinding::None);
    const Sha256Digest a = sha256Of("a"), b = sha256Of("b"), whole = sha256Of("ab");
    writeChecksumFile(checksumFilePath(merged), {{"m.avi_part_1.avi", a}, {"m.avi_part_2.avi", b}, {"m.avi", whole}});
    const SetChecksumFile found = findSetChecksums(merged);
    EXPECT_EQ(found.finding, ChecksumFileFinding::Usable);
    ASSERT_TRUE(found.checksums);
    const SetChecksums &read = *found.checksums;
    EXPECT_EQ(read.file, merged + ".sha256");
    EXPECT_EQ(read.parts, QStringList({dir.file("m.avi_part_1.avi"), dir.file("m.avi_part_2.avi")}));
    EXPECT_EQ(read.partDigests, QList<Sha256Digest>({a, b}));
    EXPECT_EQ(read.whole, whole);
}

// A file that vouches for no part (empty, as a full disk leaves it, or with
// the whole file's line alone), or that cannot be read whole as checksum
// lines (cut off within a line), is not used: the merge checks nothing in
// its name, and the page says why.
TEST(SetCheck, AChecksumFileThatListsNoPartOrCannotBeReadIsNotUsed)
{
    test::TempFolder dir;
    const QString merged = dir.file("m.avi");
    const QByteArray line = hexOf(sha256Of("a")).toLatin1() + "  m.avi_part_1.avi\n";
    const struct {
        const char *name;
        QByteArray text;
        ChecksumFileFinding finding;
    } cases[] = {
        {"empty", "", ChecksumFileFinding::ListsNoPart},
        {"blank lines", "\n\r\n", ChecksumFileFinding::ListsNoPart},
        {"the whole file only", hexOf(sha256Of("ab")).toLatin1() + "  m.avi\n", ChecksumFileFinding::ListsNoPart},
        {"cut within a line", line + line.left(40), ChecksumFileFinding::Unreadable},
        {"no checksum file", "movie notes\n", ChecksumFileFinding::Unreadable},
        {"one part", line, ChecksumFileFinding::Usable},
    };
    for (const auto &c : cases) {
        test::writeAll(checksumFilePath(merged), c.text);
        const SetChecksumFile found = findSetChecksums(merged);
        EXPECT_EQ(found.finding, c.finding) << c.name;
        EXPECT_EQ(found.checksums.has_value(), c.finding == ChecksumFileFinding::Usable) << c.name;
    }
}

TEST(SetCheck, SummaryCountsPartsAndBytesAndTellsOfTheChecksumFile)
{
    EXPECT_EQ(setSummaryText(989, 1424160000, ChecksumFileFinding::None), "989 parts, 1424160000 bytes");
    EXPECT_EQ(setSummaryText(1, 5, ChecksumFileFinding::None), "1 part, 5 bytes");
    EXPECT_EQ(setSummaryText(3, 0, ChecksumFileFinding::Usable), "3 parts, 0 bytes, checksums present");
    EXPECT_EQ(setSummaryText(3, 0, ChecksumFileFinding::ListsNoPart), "3 parts, 0 bytes, the checksum file lists no part");
    EXPECT_EQ(setSummaryText(3, 0, ChecksumFileFinding::Unreadable),
              "3 parts, 0 bytes, the checksum file cannot be read");
}

// After the join: the first part whose digest differs is named, even when a
// later one differs too; the whole file only when every part matched. The
// error says that the target was not written and where the bytes are.
TEST(SetCheck, TheFirstPartThatDiffersIsNamedAfterTheJoin)
{
    SetOnDisk set;
    const Sha256Digest a = sha256Of("a"), b = sha256Of("b"), c = sha256Of("c"), whole = sha256Of("abc");
    set.checksums.partDigests = {a, b, c};
    set.checksums.whole = whole;
    EXPECT_EQ(joinedSetDifference(set.checksums, {a, b, c}, whole), std::nullopt);
    EXPECT_EQ(joinedSetDifference(set.checksums, {a, c, b}, sha256Of("acb")), 1);
    EXPECT_EQ(joinedSetDifference(set.checksums, {a, b, c}, sha256Of("x")), -1);

    const QString target = "/v/m.avi";
    const QString kept = mismatchKeptName(target);
    EXPECT_EQ(kept, "/v/m.avi.checksum-mismatch");
    EXPECT_EQ(joinedSetMismatchMessage(set.checksums, 1, target, kept),
              "The joined file is not the file that was split: part 2 of 3, \"/v/m.avi_part_2.avi\", differs from "
              "the checksum file \"/v/m.avi.sha256\". Nothing was written to \"/v/m.avi\"; the joined bytes are "
              "kept as \"/v/m.avi.checksum-mismatch\" for you to inspect.");
    EXPECT_EQ(joinedSetMismatchMessage(set.checksums, -1, target, kept),
              "The joined file is not the file that was split: its SHA-256 checksum differs from the one in the "
              "checksum file \"/v/m.avi.sha256\". Nothing was written to \"/v/m.avi\"; the joined bytes are kept "
              "as \"/v/m.avi.checksum-mismatch\" for you to inspect.");
}
