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
    EXPECT_EQ(readSetChecksums(merged), std::nullopt);
    const Sha256Digest a = sha256Of("a"), b = sha256Of("b"), whole = sha256Of("ab");
    writeChecksumFile(checksumFilePath(merged), {{"m.avi_part_1.avi", a}, {"m.avi_part_2.avi", b}, {"m.avi", whole}});
    const std::optional<SetChecksums> read = readSetChecksums(merged);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->file, merged + ".sha256");
    EXPECT_EQ(read->parts, QStringList({dir.file("m.avi_part_1.avi"), dir.file("m.avi_part_2.avi")}));
    EXPECT_EQ(read->partDigests, QList<Sha256Digest>({a, b}));
    EXPECT_EQ(read->whole, whole);

    test::writeAll(checksumFilePath(merged), "garbage");
    EXPECT_EQ(test::errorOf([&] { readSetChecksums(merged); }),
              malformedChecksumFileMessage(checksumFilePath(merged), 1));
}

TEST(SetCheck, SummaryCountsPartsAndBytes)
{
    EXPECT_EQ(setSummaryText(989, 1424160000, false), "989 parts, 1424160000 bytes");
    EXPECT_EQ(setSummaryText(1, 5, false), "1 part, 5 bytes");
    EXPECT_EQ(setSummaryText(3, 0, true), "3 parts, 0 bytes, checksums present");
}

// After the join: the first part whose digest differs is named, even when a
// later one differs too; the whole file only when every part matched, or
// when the file lists no parts.
TEST(SetCheck, TheFirstPartThatDiffersIsNamedAfterTheJoin)
{
    SetOnDisk set;
    const Sha256Digest a = sha256Of("a"), b = sha256Of("b"), c = sha256Of("c"), whole = sha256Of("abc");
    set.checksums.partDigests = {a, b, c};
    set.checksums.whole = whole;
    const QString target = "/v/m.avi";
    EXPECT_EQ(joinedSetMismatch(set.checksums, {a, b, c}, whole, target), std::nullopt);

    const std::optional<QString> second = joinedSetMismatch(set.checksums, {a, c, b}, sha256Of("acb"), target);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->startsWith("The joined file \"/v/m.avi\" is not the file that was split: part 2 of 3, "
                                   "\"/v/m.avi_part_2.avi\", differs from the checksum file \"/v/m.avi.sha256\"."))
        << second->toStdString();
    EXPECT_TRUE(second->endsWith("The joined file is left as it is, for you to inspect."));

    const std::optional<QString> wholeOnly = joinedSetMismatch(set.checksums, {a, b, c}, sha256Of("x"), target);
    ASSERT_TRUE(wholeOnly);
    EXPECT_TRUE(wholeOnly->contains("its SHA-256 checksum differs from the one in the checksum file"));

    SetChecksums onlyWhole{"/v/m.avi.sha256", {}, {}, whole};
    EXPECT_EQ(joinedSetMismatch(onlyWhole, {a, b, c}, whole, target), std::nullopt);
    EXPECT_TRUE(joinedSetMismatch(onlyWhole, {a, b, c}, sha256Of("x"), target));
}
