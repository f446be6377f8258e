// A set made by one split: every part but the last of the first part's size,
// the last no larger. The first part that breaks this is named.
#include "join/splitsetfit.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace corvane;

namespace {

// The name becomes the end of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct SetCase {
    const char *name;
    QList<int64_t> sizes; // -1: the part is gone
    int misfit;           // index of the first part that does not fit, -1 for none
};

// GoogleTest finds this overload by the argument's type and prints the name in place of the raw
// bytes of the struct.
void PrintTo(const SetCase &c, std::ostream *out) { *out << c.name; }

// Sizes are compared with the first part, not with the neighbour: in 100, 700, 100 the misfit is
// index 1. Only the first misfit counts, so 700, 700, 300, 100, 100 gives 2. A gone part is
// skipped, and a gone first part leaves no size to compare with, so 5 and 9 after it pass.
const SetCase kSets[] = {
    {"EqualPartsAndASmallerLast", {700, 700, 700, 300}, -1},
    {"EqualPartsAndAnEqualLast", {700, 700, 700}, -1},
    {"AnEmptyLastPart", {700, 700, 0}, -1},
    {"TwoParts", {5, 5}, -1},
    {"EmptyParts", {0, 0}, -1},
    {"ASmallerPartBeforeTheLast", {700, 700, 300, 100, 100}, 2},
    {"ALargerPartBeforeTheLast", {100, 700, 100}, 1},
    {"ALastPartLargerThanTheFirst", {10, 10, 15}, 2},
    {"AGonePartIsLeftToTheJoin", {700, -1, 700, 300}, -1},
    {"AGoneLastPart", {700, 700, -1}, -1},
    {"AGoneFirstPart", {-1, 5, 9}, -1},
};

class SplitSetFit : public ::testing::TestWithParam<SetCase> {};

TEST_P(SplitSetFit, NamesTheFirstPartThatDoesNotFit)
{
    const SetCase &c = GetParam();
    QStringList parts;
    QMap<QString, int64_t> sizes;
    for (qsizetype i = 0; i < c.sizes.size(); ++i) {
        parts << "set_part_" + QString::number(i + 1);
        sizes[parts.last()] = c.sizes[i];
    }
    const auto misfit = firstMisfitPart(parts, [&](const QString &part) -> std::optional<int64_t> {
        // The table's -1 becomes an empty optional, the way a missing file is reported to
        // firstMisfitPart.
        return sizes[part] < 0 ? std::nullopt : std::optional<int64_t>(sizes[part]);
    });
    // This has to be an assertion that ends the test: an unexpected misfit would otherwise index
    // the lists with -1 below.
    ASSERT_EQ(misfit.has_value(), c.misfit >= 0);
    if (misfit) {
        EXPECT_EQ(misfit->part, parts[c.misfit]);
        EXPECT_EQ(misfit->size, c.sizes[c.misfit]);
        EXPECT_EQ(misfit->firstPartSize, c.sizes[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, SplitSetFit, ::testing::ValuesIn(kSets),
                         [](const auto &info) { return std::string(info.param.name); });

// The three values are the part, its own size and the first part's size, in that order. Swapping
// the two sizes would still compile, so the full text is compared.
TEST(SplitSetFit, TheWarningNamesThePartItsSizeAndTheFirstPartsSize)
{
    EXPECT_EQ(mixedSetWarningText({"C:\\v\\movie.avi_part_5.avi", 314572800, 734003200}),
              "These parts do not seem to come from one split: every part but the last should hold as many bytes "
              "as the first one (734003200 bytes), and the last one no more.\r\n\r\n"
              "The part \"C:\\v\\movie.avi_part_5.avi\" holds 314572800 bytes; it may be left from another split "
              "of the same file.\r\n\r\nJoin all the listed parts anyway?");
}

} // namespace
