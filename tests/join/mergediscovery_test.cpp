/*
 * Checks how the parts of a split set and the name of the merged file are worked out from paths
 * alone. Discovery starts at the chosen path, asks a callback whether each following candidate
 * exists, and stops at the first that does not. The candidates come from a plain text replacement
 * of the first part's marker, which explains the odd results pinned here for paths that hold the
 * marker twice or a number such as 12. The last test goes the other way, from a later part's name
 * back to part 1, and there the path is parsed strictly under POSIX or Windows rules.
 */
#include "join/mergediscovery.h"

#include <QSet>
#include <gtest/gtest.h>

using corvane::discoverMergeSet;

namespace {

// Discovery against a fixed set of existing files.
corvane::MergeSet discover(const QString &first, const QStringList &existing)
{
    // A set has no order, so the order of the parts found can come only from the counting in
    // discoverMergeSet.
    const QSet<QString> files(existing.begin(), existing.end());
    return discoverMergeSet(first, [&](const QString &path) { return files.contains(path); });
}

// The source keeps its own extension and ext is added again after the number: "/v/movie.avi" with
// ".avi" and 2 gives "/v/movie.avi_part_2.avi".
QStringList partsOf(const QString &source, const QString &ext, QList<int> numbers)
{
    QStringList parts;
    for (int n : numbers)
        parts << source + "_part_" + QString::number(n) + ext;
    return parts;
}

} // namespace

TEST(MergeDiscovery, ListsPartsInOrderUpToTheFirstMissingNumber)
{
    const QString src = "/v/movie.avi";
    // Going past 9 proves that the list is ordered by number; sorted as text, part 10 would come
    // before part 2.
    QList<int> twelve;
    for (int n = 1; n <= 12; ++n)
        twelve << n;
    const struct {
        const char *what;
        QStringList existing;
        QStringList listed;
    } cases[] = {
        {"twelve parts, two-digit numbers", partsOf(src, ".avi", twelve), partsOf(src, ".avi", twelve)},
        {"part 3 missing", partsOf(src, ".avi", {1, 2, 4}), partsOf(src, ".avi", {1, 2})},
        {"only part 1", partsOf(src, ".avi", {1}), partsOf(src, ".avi", {1})},
        {"first part missing", partsOf(src, ".avi", {2, 3}), {}},
    };
    for (const auto &c : cases) {
        const corvane::MergeSet set = discover(src + "_part_1.avi", c.existing);
        EXPECT_EQ(set.parts, c.listed) << c.what;
        // The merged name depends on the chosen path alone, so it is expected even in the case
        // where part 1 is missing and no part is listed.
        EXPECT_EQ(set.mergedName, src) << c.what;
    }
}

// Two different replacements are at work. A candidate swaps "_part_1" wherever it occurs, so the
// folder "/x_part_1" turns into "/x_part_2" as well. The merged name drops only "_part_1" followed
// directly by the path's extension: the folder keeps its marker, while
// "notes_part_1.txt_part_1.txt" loses both and becomes "notes". In "_part_12.avi" the marker is
// followed by "2", so candidate 2 is "_part_22.avi" and the merged name stays the whole path.
TEST(MergeDiscovery, ReplacesEveryOccurrenceCaseSensitivelyAndRemovesOnlyMarkerWithExtension)
{
    const struct {
        const char *first;
        const char *second;   // candidate for part 2
        const char *merged;
    } cases[] = {
        {"/v/movie.avi_part_1.avi", "/v/movie.avi_part_2.avi", "/v/movie.avi"},
        {"/x_part_1/a.txt_part_1.txt", "/x_part_2/a.txt_part_2.txt", "/x_part_1/a.txt"},
        {"/v/notes_part_1.txt_part_1.txt", "/v/notes_part_2.txt_part_2.txt", "/v/notes"},
        {"/v/movie.avi_part_12.avi", "/v/movie.avi_part_22.avi", "/v/movie.avi_part_12.avi"},
        {"/v/data_part_1", "/v/data_part_2", "/v/data"},
        {"/v/a_PART_1_part_1.bin", "/v/a_PART_1_part_2.bin", "/v/a_PART_1"},
        {"/v/a.bin_PART_1.bin_part_1.bin", "/v/a.bin_PART_1.bin_part_2.bin", "/v/a.bin_PART_1.bin"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(corvane::partCandidate(c.first, 2), c.second) << c.first;
        EXPECT_EQ(corvane::mergedName(c.first), c.merged) << c.first;
    }
    // The part number must be held in 64 bits; this one does not fit in 32.
    EXPECT_EQ(corvane::partCandidate("/v/movie.avi_part_1.avi", 10000000000LL), "/v/movie.avi_part_10000000000.avi");
}

TEST(MergeDiscovery, TheMarkerTestIsCaseSensitive)
{
    EXPECT_TRUE(corvane::namesFirstPart("/v/movie.avi_part_1.avi"));
    // The marker counts anywhere in the path, even in a folder name, and also as the start of
    // "_part_12".
    EXPECT_TRUE(corvane::namesFirstPart("/x_part_1/file"));
    EXPECT_TRUE(corvane::namesFirstPart("/v/movie.avi_part_12.avi"));
    EXPECT_FALSE(corvane::namesFirstPart("/v/movie.avi_PART_1.avi"));
    EXPECT_FALSE(corvane::namesFirstPart("/v/movie.avi_part_2.avi"));
}

// With "_part_1" replaced inside "_part_12", the candidates are 12, 22, 32 and so on. Files 1 to
// 21 therefore give part 12 alone, and files 1 to 32 give three parts, ending at the absent 42.
TEST(MergeDiscovery, ChosenPartTwelveListsOnlyEveryTenthFollowingNumber)
{
    QList<int> all;
    for (int n = 1; n <= 32; ++n)
        all << n;
    const QString src = "/v/movie.avi";
    EXPECT_EQ(discover(src + "_part_12.avi", partsOf(src, ".avi", all.mid(0, 21))).parts, partsOf(src, ".avi", {12}));
    EXPECT_EQ(discover(src + "_part_12.avi", partsOf(src, ".avi", all)).parts, partsOf(src, ".avi", {12, 22, 32}));
}

// Without a marker every candidate equals the chosen path, which exists, so discovery has to stop
// by itself after one entry. The empty path is in the existing set here, yet it must not be
// listed.
TEST(MergeDiscovery, APathWithoutTheMarkerListsAtMostItselfAndAnEmptyPathNothing)
{
    EXPECT_EQ(discover("/v/plain.bin", {"/v/plain.bin"}).parts, QStringList({"/v/plain.bin"}));
    const corvane::MergeSet none = discover("", {""});
    EXPECT_TRUE(none.parts.isEmpty());
    EXPECT_TRUE(none.mergedName.isEmpty());
}

// The extension after the number must repeat the one before the marker, and the number must be
// plain digits without a leading zero, from 1 up. So "notes_part_1.txt" is no part, since "notes"
// has no extension, but "notes_part_1.txt_part_2.txt" is one, and only its last marker changes.
// The dot in the folder "/v1.2" does not give README an extension.
TEST(MergeDiscovery, AnyPartNameLeadsToItsSetsFirstPart)
{
    const auto &posix = corvane::path::posixRules();
    const auto &windows = corvane::path::windowsRules();
    const struct {
        const char *part;
        const corvane::path::Rules &rules;
        std::optional<QString> first;
    } cases[] = {
        {"/v/movie.avi_part_12.avi", posix, "/v/movie.avi_part_1.avi"},
        {"/v/movie.avi_part_1.avi", posix, "/v/movie.avi_part_1.avi"},
        {"/v/archive.tar.gz_part_3.gz", posix, "/v/archive.tar.gz_part_1.gz"},
        {"/v1.2/README_part_2", posix, "/v1.2/README_part_1"},
        {"/v/notes_part_1.txt_part_2.txt", posix, "/v/notes_part_1.txt_part_1.txt"},
        {"C:\\v\\movie.avi_part_2.avi", windows, "C:\\v\\movie.avi_part_1.avi"},
        {"D:movie.avi_part_2.avi", windows, "D:movie.avi_part_1.avi"},
        // Not part names.
        {"/v/movie.avi", posix, std::nullopt},
        {"/v/notes_part_1.txt", posix, std::nullopt},
        {"/v/movie.avi_part_2.mkv", posix, std::nullopt},
        {"/v/movie.avi_part_0.avi", posix, std::nullopt},
        {"/v/movie.avi_part_02.avi", posix, std::nullopt},
        {"/v/movie.avi_part_2a.avi", posix, std::nullopt},
        {"/v/_part_2", posix, std::nullopt},
        {"/v/movie.avi_PART_2.avi", posix, std::nullopt},
        {"/x_part_2/movie.avi", posix, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.part);
        EXPECT_EQ(corvane::firstPartOfSet(QString::fromUtf8(c.part), c.rules), c.first);
    }
}
