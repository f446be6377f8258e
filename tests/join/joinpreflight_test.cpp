// What the engine makes sure of before a join creates anything: every source
// opens, the target can be made; and when an existing target and the sources
// disagree in size, how the warning reads.
#include "join/joinpreflight.h"
#include "platform/filestream.h"
#include "platform/volume.h"
#include "support/error_text.h"
#include "support/temp_files.h"

#include <QDir>
#include <QMap>
#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::errorOf;

TEST(JoinPreflight, TheFirstFileThatCannotBeUsedIsNamedSourcesFirst)
{
    test::TempFolder dir;
    const QStringList sources{dir.write("a.bin", "a"), dir.write("b.bin", "b")};
    const QString target = dir.file("out.bin");
    EXPECT_EQ(errorOf([&] { openJoinSources(sources, target); }), QString());

    const QString missing = dir.file("gone.bin");
    const QString inMissingFolder = dir.file("no") + dir.path().back() + "out.bin";
    EXPECT_EQ(errorOf([&] { openJoinSources({sources[0], missing, dir.file("gone2.bin")}, inMissingFolder); }),
              "Cannot open file \"" + missing + "\". " + test::missingFileReason());
    EXPECT_EQ(errorOf([&] { openJoinSources(sources, inMissingFolder); }),
              "Cannot create file \"" + inMissingFolder + "\". " + test::missingFolderReason());
    // A folder at the target's path is no file to replace.
    ASSERT_TRUE(QDir().mkdir(dir.file("folder.bin")));
    EXPECT_TRUE(errorOf([&] { openJoinSources(sources, dir.file("folder.bin")); })
                    .startsWith("Cannot create file \"" + dir.file("folder.bin") + "\". "));
    // Nothing was made or changed on the way.
    EXPECT_FALSE(fileExists(target));
    EXPECT_EQ(test::readAll(sources[0]), "a");
}

TEST(JoinPreflight, ASizeMismatchIsFoundOnlyWhenEveryFileIsThere)
{
    const QMap<QString, int64_t> sizes{{"t", 10}, {"a", 4}, {"b", 4}, {"c", 2}, {"big", 7}};
    const auto sizeOf = [&](const QString &path) -> std::optional<int64_t> {
        if (!sizes.contains(path))
            return std::nullopt;
        return sizes.value(path);
    };
    EXPECT_EQ(targetSizeMismatch({"a", "b", "c"}, "t", sizeOf), std::nullopt);
    EXPECT_EQ(targetSizeMismatch({"a", "b"}, "none", sizeOf), std::nullopt);
    // A missing source: the run refuses it by name later; no sum of the rest.
    EXPECT_EQ(targetSizeMismatch({"a", "gone", "c"}, "t", sizeOf), std::nullopt);
    const auto shorter = targetSizeMismatch({"a", "b"}, "t", sizeOf);
    ASSERT_TRUE(shorter);
    EXPECT_EQ(shorter->targetSize, 10);
    EXPECT_EQ(shorter->sourceCount, 2);
    EXPECT_EQ(shorter->sourcesSize, 8);
    EXPECT_EQ(targetSizeWarningText("/v/t.bin", *shorter),
              "The file \"/v/t.bin\" holds 10 bytes, but the 2 files to be joined hold 8 bytes together. Some parts "
              "may be missing. Replace it anyway?");
    const auto longer = targetSizeMismatch({"a", "big"}, "t", sizeOf);
    ASSERT_TRUE(longer);
    EXPECT_EQ(targetSizeWarningText("/v/t.bin", *longer),
              "The file \"/v/t.bin\" holds 10 bytes, but the 2 files to be joined hold 11 bytes together. Some of "
              "them may not belong to it. Replace it anyway?");
}

// The old target stays until the joined file is whole, so both must fit on
// its disk; the offer to delete it first comes only where that would make
// room.
TEST(JoinPreflight, NoRoomBesideTheTargetIsFoundOnlyWhereDeletingItFirstWouldHelp)
{
    // Paths as the system writes them, so that the target's folder is found.
    const QString v = QDir::toNativeSeparators(QStringLiteral("/v/"));
    const QString target = v + "t.bin";
    const QMap<QString, int64_t> sizes{{target, 5}, {v + "a", 3}, {v + "b", 2}, {v + "big", 20}};
    const auto sizeOf = [&](const QString &path) -> std::optional<int64_t> {
        if (!sizes.contains(path))
            return std::nullopt;
        return sizes.value(path);
    };
    std::optional<int64_t> freeBytes;
    QString askedFolder;
    const VolumeFactsOverride disk([&](const QString &folder) {
        askedFolder = folder;
        VolumeFacts facts;
        facts.freeBytes = freeBytes;
        return facts;
    });
    const struct {
        const char *name;
        std::optional<int64_t> free;
        QStringList sources;
        QString target;
        bool offered;
    } cases[] = {
        {"room for both", 5, {v + "a", v + "b"}, target, false},
        {"room only without the old file", 4, {v + "a", v + "b"}, target, true},
        {"no room even without it", 4, {v + "a", v + "big"}, target, false},
        {"a disk that does not tell", std::nullopt, {v + "a", v + "b"}, target, false},
        {"no old file", 0, {v + "a", v + "b"}, v + "new.bin", false},
        {"a source that is no file", 0, {v + "a", v + "gone"}, target, false},
    };
    for (const auto &c : cases) {
        freeBytes = c.free;
        const std::optional<NoRoomBesideTarget> room = noRoomBesideTarget(c.sources, c.target, sizeOf);
        EXPECT_EQ(room.has_value(), c.offered) << c.name;
    }
    freeBytes = 4;
    const std::optional<NoRoomBesideTarget> room = noRoomBesideTarget({v + "a", v + "b"}, target, sizeOf);
    ASSERT_TRUE(room);
    EXPECT_EQ(askedFolder, v);
    EXPECT_EQ(noRoomBesideTargetText(target, *room),
              "The disk that holds \"" + target + "\" has 4 bytes free: too few for the joined file (5 bytes) "
              "beside the file that is there now (5 bytes), which is kept until the joined file is whole. Delete "
              "that file first to make room? If the join then fails, it is lost. With No it is kept, and the join "
              "may run out of room.");
}
