// The progress line of a run: its numbers at part boundaries, the speed over
// the last seconds and the time left.
#include "app/progressline.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace std::chrono_literals;

TEST(ProgressLine, TellsThePartTheBytesTheSpeedAndTheTimeLeft)
{
    const int64_t MB = 1 << 20;
    // A 2 GiB split into 1,44 MB parts (1492 parts): at its start, at the
    // boundary after part 1, and as the last part begins.
    const RunProgress start{1, 1492, 0, int64_t(2) << 30};
    EXPECT_EQ(progressLine(start, std::nullopt, '.'), "Part 1 of 1492 \u00b7 0 Bytes of 2 GB");
    const RunProgress second{2, 1492, 1440000, int64_t(2) << 30};
    EXPECT_EQ(progressLine(second, 20.0 * MB, '.'),
              "Part 2 of 1492 \u00b7 1.373 MB of 2 GB \u00b7 20 MB/s \u00b7 about 2 min left");
    const RunProgress last{1492, 1492, int64_t(1491) * 1440000, int64_t(2) << 30};
    EXPECT_EQ(progressLine(last, 10.0 * MB, ','),
              "Part 1492 of 1492 \u00b7 2 GB of 2 GB \u00b7 10 MB/s \u00b7 about 1 s left");
    // A 6.4 GB join of 3 sources at 40 MB/s, a third through.
    const RunProgress join{2, 3, int64_t(6400) * MB / 3, int64_t(6400) * MB};
    EXPECT_EQ(progressLine(join, 40.0 * MB, '.'),
              "Part 2 of 3 \u00b7 2.083 GB of 6.25 GB \u00b7 40 MB/s \u00b7 about 2 min left");
    // Stalled: a speed of nothing tells no time.
    EXPECT_EQ(progressLine(join, 0.0, '.'), "Part 2 of 3 \u00b7 2.083 GB of 6.25 GB \u00b7 0 Bytes/s");
}

TEST(ProgressLine, TimeLeftInSecondsMinutesOrHours)
{
    EXPECT_EQ(timeLeftText(0s), "about 1 s left");
    EXPECT_EQ(timeLeftText(59s), "about 59 s left");
    EXPECT_EQ(timeLeftText(60s), "about 1 min left");
    EXPECT_EQ(timeLeftText(150s), "about 3 min left");
    EXPECT_EQ(timeLeftText(3569s), "about 59 min left");
    EXPECT_EQ(timeLeftText(3570s), "about 1 h 0 min left");
    EXPECT_EQ(timeLeftText(3900s), "about 1 h 5 min left");
}

TEST(ProgressLine, TheSpeedIsMeasuredOverTheLastSeconds)
{
    SpeedMeter meter;
    EXPECT_EQ(meter.bytesPerSecond(), std::nullopt);
    meter.sample(0ms, 0);
    meter.sample(500ms, 50);
    EXPECT_EQ(meter.bytesPerSecond(), std::nullopt) << "less than a second measured";
    meter.sample(1000ms, 100);
    EXPECT_DOUBLE_EQ(*meter.bytesPerSecond(), 100.0);
    // Fast for four seconds, then the disk slows: the speed follows within
    // the last three seconds.
    for (int s = 2; s <= 5; ++s)
        meter.sample(std::chrono::milliseconds(s * 1000), 100 + int64_t(s - 1) * 1000);
    EXPECT_DOUBLE_EQ(*meter.bytesPerSecond(), 1000.0);
    for (int s = 6; s <= 8; ++s)
        meter.sample(std::chrono::milliseconds(s * 1000), 4100 + int64_t(s - 5) * 10);
    EXPECT_DOUBLE_EQ(*meter.bytesPerSecond(), 10.0);
}

TEST(ProgressLine, AFollowerTellsNothingBeforeTheFirstUnitThenTheSpeedOnceASecondIsMeasured)
{
    ProgressLineFollower follower(',');
    RunProgress run{0, 4, 0, 4000000};
    EXPECT_EQ(follower.lineAt(run, 0ms), "");
    run.unit = 1;
    run.bytesDone = 500000;
    EXPECT_EQ(follower.lineAt(run, 250ms), "Part 1 of 4 \u00b7 488,3 KB of 3,815 MB");
    run = {2, 4, 2000000, 4000000};
    EXPECT_EQ(follower.lineAt(run, 1000ms),
              "Part 2 of 4 \u00b7 1,907 MB of 3,815 MB \u00b7 1,907 MB/s \u00b7 about 1 s left");
}

TEST(ProgressLine, ASplitTellsItsReadingOfWhereThePartsEndAndACountItOnlyExpects)
{
    ProgressLineFollower follower('.');
    RunProgress run{0, 0, 0, int64_t(3) << 30};
    run.planned = int64_t(1) << 30;
    EXPECT_EQ(follower.lineAt(run, 0ms), "Finding where the parts end \u00b7 1 GB of 3 GB");
    run = {2, 31, int64_t(200) << 20, int64_t(3) << 30};
    run.unitsAbout = true;
    EXPECT_EQ(follower.lineAt(run, 250ms), "Part 2 of about 31 \u00b7 200 MB of 3 GB");
}
