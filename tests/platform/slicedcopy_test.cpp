/*
 * Checks that a long copy is cut into slices, with a keep-alive call between them, and that
 * progress within one unit of work reaches a progress bar. The copy tests share a fixture that
 * writes a patterned source file and records the byte counts the keep-alive sees. These counts
 * reveal the slice sizes, since each is the running total at the end of a slice. The last test
 * needs no files and follows the position and the drawn position of a real bar.
 */
#include "platform/slicedcopy.h"

#include "platform/filestream.h"
#include "widgets/pixelprogressbar.h"
#include "support/temp_files.h"

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::TempFolder;
using namespace std::chrono_literals;

namespace {

// Slices of one size, a keep-alive after every slice.
CopyPacing fixedSlices(int64_t size)
{
    // Equal first, smallest and largest sizes leave the pacing no room to adapt, so the counts are
    // predictable whatever the machine's speed.
    CopyPacing pacing;
    pacing.keepAliveInterval = 0ms;
    pacing.firstSlice = pacing.smallestSlice = pacing.largestSlice = size;
    return pacing;
}

// The member order matters: sourcePath and targetPath are initialized from dir, and sourcePath
// also from bytes, so both must come after them.
struct SlicedCopyTest : ::testing::Test {
    TempFolder dir;
    QByteArray bytes = test::patternBytes(20000, 3);
    QString sourcePath = dir.write("source.bin", bytes);
    QString targetPath = dir.file("target.bin");

    // Copies `count` bytes from offset 7 and gives the counts the keep-alive saw.
    QList<int64_t> copy(int64_t count, const CopyPacing &pacing)
    {
        QList<int64_t> seen;
        FileStream source = FileStream::openRead(sourcePath);
        FileStream target = FileStream::create(targetPath);
        // Starting at 7 makes the source and target positions differ, so a copy that mixed them up
        // or began at the start would be caught.
        source.seek(7);
        copyInSlices(target, source, count, pacing, [&](int64_t copied) { seen << copied; });
        EXPECT_EQ(source.position(), 7 + count);
        EXPECT_EQ(target.position(), count);
        target.close();
        EXPECT_EQ(test::readAll(targetPath), bytes.mid(7, count));
        return seen;
    }
};

// A bar that notes where it is drawn within its step.
class DrawnBar : public DetachedProgress {
public:
    DrawnBar() : DetachedProgress(100) {}
    QList<QPair<int64_t, int64_t>> drawn;
    // Records the call and draws nothing, so a test can compare every pair of done and total.
    void drawWithinStep(int64_t done, int64_t total) override { drawn.append({done, total}); }
};

} // namespace

TEST_F(SlicedCopyTest, TheKeepAliveRunsBetweenSlicesAndNeverAfterTheLast)
{
    const struct {
        int64_t count;
        QList<int64_t> keepAlives;
    } cases[] = {
        {0, {}},
        {999, {}},
        {1000, {}},
        {1001, {1000}},
        {3500, {1000, 2000, 3000}},
        {4000, {1000, 2000, 3000}},
    };
    // A count of 3500 makes slices of 1000, 1000, 1000 and 500 with three calls between them; 4000
    // also gives three, because its fourth slice is the last.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(copy(c.count, fixedSlices(1000)), c.keepAlives);
    }
}

TEST_F(SlicedCopyTest, NoKeepAliveBeforeTheIntervalHasPassed)
{
    CopyPacing pacing = fixedSlices(1000);
    pacing.keepAliveInterval = 1h;
    EXPECT_EQ(copy(5000, pacing), QList<int64_t>());
}

TEST_F(SlicedCopyTest, SlicesFollowTheSpeedWithinTheirBounds)
{
    CopyPacing pacing = fixedSlices(1000);
    pacing.largestSlice = 4000;
    // Every slice is far quicker than an hour: each next slice doubles, up to the largest.
    pacing.sliceTime = 1h;
    // The slices are 1000, 2000, 4000, 4000, 4000 and a final 1000, which brings no call; the list
    // holds their running totals.
    EXPECT_EQ(copy(16000, pacing), (QList<int64_t>{1000, 3000, 7000, 11000, 15000}));
    // No slice is quick enough for no time at all: the smallest slice.
    pacing.sliceTime = 0ms;
    pacing.firstSlice = 2000;
    // After the first slice of 2000 the size drops to 1000 at once: 2000, 3000, 4000, then the
    // last 500 without a call.
    EXPECT_EQ(copy(4500, pacing), (QList<int64_t>{2000, 3000, 4000}));
}

TEST_F(SlicedCopyTest, AUnitOfWorkDrawsTheBarWithTheBytesAndEndsAtTheStep)
{
    DrawnBar bar;
    QStringList calls;
    FileStream source = FileStream::openRead(sourcePath);
    FileStream target = FileStream::create(targetPath);
    copyUnitOfWork(target, source, 3500, bar, fixedSlices(1000), [&] {
        // Reading the last drawn entry here relies on the bar being drawn before each keep-alive;
        // the other way round, the first call would find the list empty.
        calls << QStringLiteral("keep alive after %1 of 3500").arg(bar.drawn.last().first);
    });
    EXPECT_EQ(calls, (QStringList{"keep alive after 1000 of 3500", "keep alive after 2000 of 3500",
                                  "keep alive after 3000 of 3500"}));
    // The last slice has no keep-alive, yet the bar must still be drawn for it, or it would stop
    // at 3000.
    EXPECT_EQ(bar.drawn.last(), (QPair<int64_t, int64_t>{3500, 3500}));
    // An empty unit is done at once.
    bar.drawn.clear();
    // A count of zero still draws once, as 0 of 0, so whoever draws the bar has to cope with a
    // total of zero.
    copyUnitOfWork(target, source, 0, bar, fixedSlices(1000), [] { FAIL() << "nothing to keep alive"; });
    EXPECT_EQ(bar.drawn, (QList<QPair<int64_t, int64_t>>{{0, 0}}));
}

TEST(PixelProgressBar, IsDrawnAlongItsLastStepWhileItsPositionStays)
{
    PixelProgressBar bar;
    bar.setMaximum(250);
    bar.setStep(100);
    bar.setPosition(1);
    const struct {
        const char *what;
        std::function<void()> act;
        // position jumps to the end of the step as a unit begins, while drawn moves there from the
        // old position: a quarter of the step from 1 to 101 is 1 + 25 = 26.
        int position, drawn;
    } steps[] = {
        {"a unit begins", [&] { stepForUnitOfWork(bar); }, 101, 1},
        {"a quarter done", [&] { bar.drawWithinStep(250, 1000); }, 101, 26},
        {"done", [&] { bar.drawWithinStep(1000, 1000); }, 101, 101},
        {"the next unit", [&] { stepForUnitOfWork(bar); }, 201, 101},
        {"half done", [&] { bar.drawWithinStep(1, 2); }, 201, 151},
        // The step is held at the maximum: the last unit draws up to it.
        {"the last unit", [&] { stepForUnitOfWork(bar); }, 250, 201},
        {"half of it", [&] { bar.drawWithinStep(1, 2); }, 250, 225},
        {"a position set", [&] { bar.setPosition(250); }, 250, 250},
    };
    // Every row builds on the state the rows before it left, so they cannot be reordered. The last
    // step runs from 201 to 250, and half of its 49 is cut to 24, giving 225.
    for (const auto &s : steps) {
        s.act();
        EXPECT_EQ(bar.position(), s.position) << s.what;
        EXPECT_EQ(bar.drawnPosition(), s.drawn) << s.what;
        EXPECT_EQ(bar.value(), s.drawn) << s.what;
    }
}
