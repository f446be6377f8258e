/*
 * Checks the full path that partFileName builds for a part under Windows and POSIX path rules.
 * Each table row becomes a PartNaming whose source folder is cut from the chosen path, and the
 * result is compared with the whole expected text. The rules are passed in at every step, so both
 * tables give the same results on either platform.
 */
#include "split/partnaming.h"

#include <gtest/gtest.h>

using corvane::PartNaming;
using corvane::partFileName;
namespace path = corvane::path;

namespace {

struct NamingCase {
    const char *chosen;
    const char *outputFolder;
    int64_t part;
    const char *expected;
};

// The source folder as the page gives it: the folder part of the chosen path.
PartNaming namingFor(const NamingCase &c, const path::Rules &rules)
{
    const QString chosen = QString::fromUtf8(c.chosen);
    return {chosen, path::extractFilePath(chosen, rules), QString::fromUtf8(c.outputFolder)};
}

void expectNames(const std::vector<NamingCase> &cases, const path::Rules &rules)
{
    for (const NamingCase &c : cases)
        EXPECT_EQ(partFileName(namingFor(c, rules), c.part, rules), QString::fromUtf8(c.expected))
            << c.chosen << " into " << c.outputFolder << " part " << c.part;
}

} // namespace

TEST(PartFileName, WindowsRules)
{
    // The whole file name stays before the number and its last extension is repeated after it:
    // archive.tar.gz as part 1 gives archive.tar.gz_part_1.gz. A dot in a folder name, as in v1.2,
    // gives no extension. A missing separator after the output folder is added, one already there
    // is not doubled.
    expectNames({
        {R"(C:\data\movie.avi)", R"(C:\data\)", 1, R"(C:\data\movie.avi_part_1.avi)"},
        {R"(C:\data\movie.avi)", R"(C:\data\)", 10, R"(C:\data\movie.avi_part_10.avi)"},
        {R"(C:\data\movie.avi)", R"(D:\out)", 1, R"(D:\out\movie.avi_part_1.avi)"},
        {R"(C:\data\movie.avi)", R"(D:\)", 1, R"(D:\movie.avi_part_1.avi)"},
        // The own folder as the folder chooser gives it, without its backslash.
        {R"(C:\data\movie.avi)", R"(C:\data)", 2, R"(C:\data\movie.avi_part_2.avi)"},
        {R"(C:\data\archive.tar.gz)", R"(C:\data\)", 1, R"(C:\data\archive.tar.gz_part_1.gz)"},
        {R"(C:\v1.2\notes)", R"(C:\v1.2\)", 1, R"(C:\v1.2\notes_part_1)"},
        {R"(C:\data\README)", R"(E:\x)", 3, R"(E:\x\README_part_3)"},
        {R"(C:\data\trail.)", R"(C:\data\)", 1, R"(C:\data\trail._part_1.)"},
        // The comparison is exact: another case of the same folder takes the
        // second form.
        {R"(C:\data\movie.avi)", R"(c:\data\)", 1, R"(c:\data\movie.avi_part_1.avi)"},
    }, path::windowsRules());
}

TEST(PartFileName, PosixRules)
{
    expectNames({
        {"/data/movie.avi", "/data/", 1, "/data/movie.avi_part_1.avi"},
        {"/data/movie.avi", "/data", 2147483647, "/data/movie.avi_part_2147483647.avi"},
        {"/data/movie.avi", "/", 1, "/movie.avi_part_1.avi"},
        {"/data/movie.avi", "/out", 1, "/out/movie.avi_part_1.avi"},
        {"/data/archive.tar.gz", "/out/", 1, "/out/archive.tar.gz_part_1.gz"},
        {"/v1.2/notes", "/v1.2/", 1, "/v1.2/notes_part_1"},
        {"/data/.hidden", "/data/", 1, "/data/.hidden_part_1.hidden"},
        // A backslash is no separator here.
        {"/data/a\\b.txt", "/o", 1, "/o/a\\b.txt_part_1.txt"},
    }, path::posixRules());
}

TEST(PartFileName, AGivenExtensionIsTheLastPiece)
{
    // The extension handed in wins over the one in the chosen name, which still stands in full
    // before the number.
    const PartNaming naming{"/data/movie.avi", "/data/", "/out"};
    EXPECT_EQ(partFileName(naming, 4, ".mkv", path::posixRules()), "/out/movie.avi_part_4.mkv");
}
