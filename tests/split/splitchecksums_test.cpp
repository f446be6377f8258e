// The checksum file a split writes and the one it finds from before.
#include "split/checksumfile.h"
#include "split/splitchecksums.h"
#include "support/temp_files.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace corvane;

// The name must match from end to end: the source's name, _part_, digits, then the extension. A
// missing number, a letter after it or anything behind the extension rules it out. Without an
// extension the name ends at the digits.
TEST(SplitChecksums, OnlyNamesOfPartsOfTheSetCount)
{
    const struct {
        const char *name;
        bool part;
    } cases[] = {
        {"m.avi_part_1.avi", true},       {"m.avi_part_120.avi", true},  {"m.avi_part_.avi", false},
        {"m.avi_part_1x.avi", false},     {"m.avi_part_1.mkv", false},   {"n.avi_part_1.avi", false},
        {"m.avi", false},                 {"m.avi_part_1.avi.bak", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(namesPartOfSet(c.name, "m.avi", ".avi"), c.part) << c.name;
    EXPECT_TRUE(namesPartOfSet("notes_part_3", "notes", ""));
}

TEST(SplitChecksums, TheFileGoesBesideTheParts)
{
    const path::Rules &rules = path::nativeRules();
    // The expected folder gets the platform's own separator, so the test holds on Windows and
    // POSIX.
    const QString out = path::includeTrailingDelimiter(QStringLiteral("out"), rules);
    EXPECT_EQ(splitChecksumFilePath({"m.avi", "", "out"}, rules), out + "m.avi.sha256");
}

// Only a file that lists a part of the set is an earlier split's.
TEST(SplitChecksums, AStaleFileGoesOnlyWhenItListsAPartOfTheSet)
{
    test::TempFolder dir;
    const QString file = dir.file("m.avi.sha256");
    // One digest serves every line because only the names decide whether the file goes.
    const Sha256Digest digest = sha256Of("x");
    const struct {
        QList<ChecksumLine> lines;
        bool removed;
    } cases[] = {
        {{{"m.avi_part_1.avi", digest}, {"m.avi", digest}}, true},
        {{{"m.avi_part_7.avi", digest}}, true},
        {{{"m.avi", digest}}, false},
        {{{"other.bin", digest}, {"m.avi", digest}}, false},
    };
    // A single part name among the lines is enough. The source's own name doesn't count, since a
    // checksum file made for the source alone would list it too.
    for (const auto &c : cases) {
        writeChecksumFile(file, c.lines);
        removeStaleChecksumFile(file, "m.avi", ".avi");
        EXPECT_EQ(QFile::exists(file), !c.removed) << c.lines.first().name.toStdString();
    }
    // The second line names a part, but the text is no checksum list, so the file must stay.
    test::writeAll(file, "not a checksum file\nm.avi_part_1.avi\n");
    removeStaleChecksumFile(file, "m.avi", ".avi");
    EXPECT_TRUE(QFile::exists(file));
}
