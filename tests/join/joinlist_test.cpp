/*
 * Checks the join list as plain data: file names, a selected flag for each name at the same index,
 * and one current row, with -1 for none. The editing functions change a list in place and return
 * whether they did anything, so the tests check both the return value and the resulting state.
 * That state starts from fourItems and is compared field by field in expectList. Adding, natural
 * ordering and the proposed target are tested on bare strings, with no list involved.
 */
#include "join/joinlist.h"

#include <gtest/gtest.h>

#include <algorithm>

using corvane::JoinList;

namespace {

// Four items a..d with the given rows selected and current.
JoinList fourItems(QList<int> selectedRows, int current)
{
    // The flags must be as many as the names, since both are indexed by the same row. Rows passed
    // in selectedRows therefore have to lie in 0 to 3.
    JoinList list{{"a", "b", "c", "d"}, {false, false, false, false}, current};
    for (int row : selectedRows)
        list.selected[row] = true;
    return list;
}

// The checks are EXPECT, not ASSERT, so one failing case reports each field that differs, and what
// tells which table row it came from.
void expectList(const JoinList &list, const QStringList &items, const QList<bool> &selected, int current,
                const char *what)
{
    EXPECT_EQ(list.items, items) << what;
    EXPECT_EQ(list.selected, selected) << what;
    EXPECT_EQ(list.current, current) << what;
}

} // namespace

TEST(JoinList, AddsChosenFilesInOrderWithoutExactDuplicates)
{
    // Only the additions are returned, not the merged list. The comparison is case-sensitive, so
    // Y.bin passes although y.bin is listed, and the second z.bin is dropped against the one just
    // accepted from the same batch.
    EXPECT_EQ(corvane::filesToAdd({"/a/x.bin", "/a/y.bin"}, {"/a/y.bin", "/a/Y.bin", "/a/z.bin", "/a/z.bin", "/a/x.bin"}),
              QStringList({"/a/Y.bin", "/a/z.bin"}));
    EXPECT_TRUE(corvane::filesToAdd({"/a/x.bin"}, {}).isEmpty());
}

TEST(JoinList, NaturalOrderComparesNumbersAsNumbers)
{
    QStringList twelve;
    for (int k = 12; k >= 1; --k)
        twelve << QStringLiteral("/d/x_part_%1").arg(k);
    QStringList expected = twelve;
    std::reverse(expected.begin(), expected.end());
    // As the dialog lists them: 1, 10, 11, 12, 2, ... 9.
    QStringList dialogOrder = expected;
    std::sort(dialogOrder.begin(), dialogOrder.end());
    EXPECT_EQ(corvane::naturallyOrdered(dialogOrder), expected);

    // Where two names compare equal, the inputs stand in the opposite order to the expected one,
    // so a stable sort without a tie-break would fail: a10 and a010 are both ten, yet a010 must
    // come first. Outside digits the character decides: a space sorts before a dot, which puts
    // "part 2.mkv" ahead of "part.mkv", and a dot sorts before an underscore.
    const struct {
        QStringList in;
        QStringList out;
    } cases[] = {
        {{"a10.bin", "a9.bin", "a010.bin", "a1.bin"}, {"a1.bin", "a9.bin", "a010.bin", "a10.bin"}},
        // Letters without regard to case; equal names keep a fixed order.
        {{"b.txt", "B.txt", "a.txt", "C.txt"}, {"a.txt", "B.txt", "b.txt", "C.txt"}},
        // Numbers longer than any integer type, and in the folder's part.
        {{"/v2/x_99999999999999999999999", "/v10/x_1", "/v2/x_100000000000000000000000"},
         {"/v2/x_99999999999999999999999", "/v2/x_100000000000000000000000", "/v10/x_1"}},
        // A shorter name that the longer one starts with comes first.
        {{"part 2.mkv", "part.mkv", "part", "part 10"}, {"part", "part 2.mkv", "part 10", "part.mkv"}},
        {{"movie.avi_part_2.avi", "movie.avi_part_1.avi", "movie.avi.sha256"},
         {"movie.avi.sha256", "movie.avi_part_1.avi", "movie.avi_part_2.avi"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(corvane::naturallyOrdered(c.in), c.out) << c.in.join(' ').toStdString();
}

TEST(JoinList, MovesTheCurrentItemOnlyWhenExactlyOneItemIsSelected)
{
    // The last three fields are read only where moves is true; a refused move is compared with its
    // own before state instead. In the final case a swaps with b and becomes selected at row 1
    // while d keeps its flag at row 3, so two items are selected afterwards.
    const struct {
        const char *what;
        bool up;
        JoinList before;
        bool moves;
        QStringList items;
        QList<bool> selected;
        int current;
    } cases[] = {
        {"down on item 2 of 4", false, fourItems({1}, 1), true, {"a", "c", "b", "d"}, {false, false, true, false}, 2},
        {"up on item 3 of 4", true, fourItems({2}, 2), true, {"a", "c", "b", "d"}, {false, true, false, false}, 1},
        {"up on the first", true, fourItems({0}, 0), false, {}, {}, 0},
        {"down on the last", false, fourItems({3}, 3), false, {}, {}, 0},
        {"two selected", false, fourItems({1, 2}, 1), false, {}, {}, 0},
        {"none selected", true, fourItems({}, 2), false, {}, {}, 0},
        {"no current item", false, fourItems({1}, -1), false, {}, {}, 0},
        {"no current item, up", true, fourItems({1}, -1), false, {}, {}, 0},
        // The one selected item need not be the current one: the current item moves
        // and is selected as well.
        {"current other than selected", false, fourItems({3}, 0), true, {"b", "a", "c", "d"},
         {false, true, false, true}, 1},
    };
    for (const auto &c : cases) {
        JoinList list = c.before;
        const bool moved = c.up ? corvane::moveCurrentUp(list) : corvane::moveCurrentDown(list);
        EXPECT_EQ(moved, c.moves) << c.what;
        if (c.moves)
            expectList(list, c.items, c.selected, c.current, c.what);
        else
            expectList(list, c.before.items, c.before.selected, c.before.current, c.what);
    }
    // With no rows at all, both directions must refuse rather than index into the list.
    JoinList empty;
    EXPECT_FALSE(corvane::moveCurrentUp(empty));
    EXPECT_FALSE(corvane::moveCurrentDown(empty));
}

TEST(JoinList, RemovesTheSelectedItemsAndKeepsTheCurrentOneWhenItStays)
{
    // The current item d was at row 3; two rows above it go, so its index drops to 1.
    JoinList list = fourItems({0, 2}, 3);
    EXPECT_TRUE(corvane::removeSelected(list));
    expectList(list, {"b", "d"}, {false, false}, 1, "items 1 and 3 of 4");

    // When the current item itself is removed, no neighbour takes over: current becomes -1.
    list = fourItems({1, 3}, 1);
    EXPECT_TRUE(corvane::removeSelected(list));
    expectList(list, {"a", "c"}, {false, false}, -1, "current removed");

    list = fourItems({}, 2);
    EXPECT_FALSE(corvane::removeSelected(list));
    expectList(list, {"a", "b", "c", "d"}, {false, false, false, false}, 2, "none selected");
}

TEST(JoinList, DroppingTheSelectedItemsMovesThemTogetherBeforeTheRow)
{
    // The row is a gap counted before anything is taken out, so 4 means after the last item.
    // Selecting a and d with row 2 leaves b ahead of the gap and c behind it, giving b, a, d, c.
    // The current index follows its item, here a, to 1.
    const struct {
        const char *what;
        QList<int> selected;
        int current;
        int row;
        QStringList items;
        int currentAfter;
    } cases[] = {
        {"one item down past the next", {0}, 0, 2, {"b", "a", "c", "d"}, 1},
        {"one item to the end", {1}, 1, 4, {"a", "c", "d", "b"}, 3},
        {"one item to the top", {3}, 3, 0, {"d", "a", "b", "c"}, 0},
        {"two apart, gathered in their order", {0, 2}, 2, 4, {"b", "d", "a", "c"}, 3},
        {"two apart, to the middle", {0, 3}, 0, 2, {"b", "a", "d", "c"}, 1},
        {"the current item unselected keeps its place in the others", {3}, 1, 0, {"d", "a", "b", "c"}, 2},
    };
    for (const auto &c : cases) {
        JoinList list = fourItems(c.selected, c.current);
        EXPECT_TRUE(corvane::moveSelectedTo(list, c.row)) << c.what;
        // Expected flags are looked up by name in a fresh starting list, which works because the
        // four names are distinct. For b, d, a, c with a and c selected this gives false, false,
        // true, true: flags must travel with their items.
        QList<bool> selected;
        for (const QString &item : list.items)
            selected << fourItems(c.selected, c.current).selected[QStringList({"a", "b", "c", "d"}).indexOf(item)];
        expectList(list, c.items, selected, c.currentAfter, c.what);
    }

    // Onto itself, or just after itself: nothing changes.
    for (int row : {1, 2}) {
        JoinList list = fourItems({1}, 1);
        EXPECT_FALSE(corvane::moveSelectedTo(list, row));
        expectList(list, {"a", "b", "c", "d"}, {false, true, false, false}, 1, "in place");
    }
    JoinList none = fourItems({}, 2);
    EXPECT_FALSE(corvane::moveSelectedTo(none, 0));
}

TEST(JoinList, TheProposedTargetIsTheFirstFilesNameWithoutItsPartSuffixInItsFolder)
{
    // The cut runs from the suffix to the end of the name, extension included, because the name
    // before it already carries its own: movie.avi_part_1.avi loses "_part_1.avi". At least one
    // digit is needed, followed directly by the extension or the end.
    const struct {
        const char *first;
        const char *target;
        bool windows;
    } cases[] = {
        {"/v/movie.avi_part_1.avi", "/v/movie.avi", false},
        {"/v/movie.avi_part_12.avi", "/v/movie.avi", false},
        {"/v/archive.tar.gz_part_3.gz", "/v/archive.tar.gz", false},
        {"/v/README_part_2", "/v/README", false},
        // The folder keeps its name; only the file's suffix goes.
        {"/x_part_1/a.txt_part_1.txt", "/x_part_1/a.txt", false},
        // A name without a part suffix, or with one not before its extension.
        {"/v/notes.txt", "/v/notes.txt", false},
        {"/v/a_part_1x.txt", "/v/a_part_1x.txt", false},
        {"/v/a_part_.txt", "/v/a_part_.txt", false},
        {"C:\\data\\movie.avi_part_7.avi", "C:\\data\\movie.avi", true},
        {"D:\\movie.avi_part_1.avi", "D:\\movie.avi", true},
    };
    for (const auto &c : cases) {
        // The path rules are passed in rather than taken from the host, so backslash paths are
        // checked on every platform.
        const corvane::path::Rules &rules = c.windows ? corvane::path::windowsRules() : corvane::path::posixRules();
        EXPECT_EQ(corvane::proposedTarget(QString::fromLatin1(c.first), rules), QString::fromLatin1(c.target)) << c.first;
    }
}
