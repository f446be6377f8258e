// Which page the window opens with the files it is started with, and which
// of them that page's open command takes.
#include "cli/windowarguments.h"
#include "platform/system.h"

#include <gtest/gtest.h>

using corvane::cli::Page;
using corvane::cli::WindowOpening;
using corvane::cli::WindowRequest;
using corvane::cli::windowOpening;

namespace {

const QString kFolder = QStringLiteral("/home/ann");

QString at(const QString &name) { return corvane::cli::absoluteArgumentPath(name, kFolder); }

std::optional<WindowOpening> open(const QStringList &files, std::optional<Page> page = std::nullopt)
{
    return windowOpening(WindowRequest{page, files}, kFolder);
}

// The window opens `page`, whose open command takes the files `opened`.
void expectOpening(const std::optional<WindowOpening> &opening, Page page, const QStringList &opened)
{
    ASSERT_TRUE(opening);
    EXPECT_EQ(opening->page, page);
    QStringList paths;
    for (const QString &name : opened)
        paths << at(name);
    EXPECT_EQ(opening->files, paths);
}

} // namespace

TEST(WindowArguments, NoFilesAndNoPageOpenTheWindowAsAlways)
{
    EXPECT_FALSE(open({}));
    const auto opening = open({}, Page::ManualJoin);
    ASSERT_TRUE(opening);
    EXPECT_EQ(opening->page, Page::ManualJoin);
    EXPECT_TRUE(opening->files.isEmpty());
}

TEST(WindowArguments, ThePageFollowsWhatTheFilesAre)
{
    const struct {
        QStringList files;
        Page page;
        QStringList opened;
    } cases[] = {
        // Any part opens its set from part 1.
        {{"movie.avi_part_3.avi"}, Page::AutoMerge, {"movie.avi_part_1.avi"}},
        {{"movie.avi_part_1.avi"}, Page::AutoMerge, {"movie.avi_part_1.avi"}},
        {{"README_part_12"}, Page::AutoMerge, {"README_part_1"}},
        {{"movie.avi_part_2.avi", "movie.avi_part_1.avi"}, Page::AutoMerge, {"movie.avi_part_1.avi"}},
        // Not part names: the extension must be the split file's own, the
        // number must be one.
        {{"movie.avi"}, Page::AutoSplit, {"movie.avi"}},
        {{"notes_part_1.txt"}, Page::AutoSplit, {"notes_part_1.txt"}},
        {{"movie.avi_part_0.avi"}, Page::AutoSplit, {"movie.avi_part_0.avi"}},
        {{"movie.avi_part_01.avi"}, Page::AutoSplit, {"movie.avi_part_01.avi"}},
        {{"movie.avi_part_.avi"}, Page::AutoSplit, {"movie.avi_part_.avi"}},
        // Several files that are not one set are joined in the order given.
        {{"b.bin", "a.bin"}, Page::JoinAny, {"b.bin", "a.bin"}},
        {{"movie.avi_part_1.avi", "song.mp3_part_2.mp3"},
         Page::JoinAny,
         {"movie.avi_part_1.avi", "song.mp3_part_2.mp3"}},
        {{"movie.avi_part_1.avi", "movie.avi"}, Page::JoinAny, {"movie.avi_part_1.avi", "movie.avi"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.files.join(' ').toStdString());
        expectOpening(open(c.files), c.page, c.opened);
    }
}

TEST(WindowArguments, AChosenPageTakesTheFilesAsItsOpenCommandWould)
{
    const QStringList files = {"movie.avi_part_2.avi", "notes.txt"};
    const struct {
        Page page;
        QStringList opened;
    } cases[] = {
        {Page::AutoSplit, {"movie.avi_part_2.avi"}},
        {Page::AutoMerge, {"movie.avi_part_1.avi"}},
        {Page::ManualSplit, {"movie.avi_part_2.avi"}},
        {Page::JoinAny, {"movie.avi_part_2.avi", "notes.txt"}},
        {Page::ManualJoin, {"movie.avi_part_2.avi", "notes.txt"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.page));
        expectOpening(open(files, c.page), c.page, c.opened);
    }
    // A file that is no part opens as itself on the merge page, whose own
    // check then refuses it.
    EXPECT_EQ(open({"notes.txt"}, Page::AutoMerge)->files, QStringList{at("notes.txt")});
}

TEST(WindowArguments, EveryFileNamedIsCheckedAndPathsAreFull)
{
    const auto opening = open({"./movie.avi_part_3.avi", "/data/x/movie.avi_part_4.avi"});
    ASSERT_TRUE(opening);
    // Parts of two folders are no set.
    EXPECT_EQ(opening->page, Page::JoinAny);
    EXPECT_EQ(opening->named,
              (QStringList{at("movie.avi_part_3.avi"), at("/data/x/movie.avi_part_4.avi")}));

    const auto merge = open({"sub/a.b_part_2.b"});
    EXPECT_EQ(merge->files, QStringList{at("sub/a.b_part_1.b")});
    EXPECT_EQ(merge->named, (QStringList{at("sub/a.b_part_2.b"), at("sub/a.b_part_1.b")}));
}

TEST(WindowArguments, ArgumentPathsAreFullWithTheirFoldersAsGiven)
{
    if (corvane::kWindowsBuild)
        GTEST_SKIP() << "the cases are POSIX paths";
    EXPECT_EQ(at("./a.bin"), "/home/ann/a.bin");
    EXPECT_EQ(at("././a.bin"), "/home/ann/a.bin");
    // A folder ".." is left to the system, which knows where a link leads.
    EXPECT_EQ(at("../b/./a.bin"), "/home/ann/../b/./a.bin");
    EXPECT_EQ(at("/x/a.bin"), "/x/a.bin");
    EXPECT_EQ(at("."), "/home/ann/.");
}
