// Where the parts end, read on a thread of its own ahead of the parts: what
// the split may use while the reading goes on, a wait that gives up after a
// while, a failure handed to the split, and a reading stopped halfway.
#include "split/planahead.h"

#include "platform/error.h"
#include "support/error_text.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>

using namespace corvane;
using namespace std::chrono_literals;

namespace {

// Records of 10 bytes, read through a gate: reads past `open` bytes wait
// until the gate opens further (or fail, when it is made to).
class GatedSource {
public:
    explicit GatedSource(int records) : bytes_(QByteArray("123456789\n").repeated(records)) {}
    int64_t size() const { return bytes_.size(); }
    ReadAt reader()
    {
        return [this](char *buffer, int64_t count, int64_t offset) -> int64_t {
            std::unique_lock<std::mutex> lock(mutex_);
            opened_.wait(lock, [&] { return offset < open_ || failing_ || closing_; });
            if (failing_)
                throw Error(QStringLiteral("Stream read error"));
            if (closing_)
                return 0;
            const int64_t n = std::min({count, open_ - offset, size() - offset});
            std::memcpy(buffer, bytes_.constData() + offset, size_t(n));
            return n;
        };
    }
    void openTo(int64_t bytes) { change([&] { open_ = bytes; }); }
    void fail() { change([&] { failing_ = true; }); }
    void close() { change([&] { closing_ = true; }); }

private:
    template <class F> void change(F f)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            f();
        }
        opened_.notify_all();
    }
    QByteArray bytes_;
    std::mutex mutex_;
    std::condition_variable opened_;
    int64_t open_ = 0;
    bool failing_ = false, closing_ = false;
};

void waitFor(PlanAhead &ahead, int64_t part)
{
    PlanAhead::Until until(ahead, part, 10s);
    until.wait();
}

} // namespace

TEST(PlanAhead, PartsAreKnownOneByOneWhileTheReadingGoesOnAndTheCountIsAboutUntilItIsWhole)
{
    // 3 MiB of records in parts of 1 MiB: the scan reads 1 MiB at a time.
    GatedSource source(314573);
    PartPlanner plan(CutRule{CutAt::Records}, 1 << 20, source.size(), source.reader());
    PlanAhead ahead(plan);
    // 2.5 MiB: the third MiB, which holds part 3's end, waits at the gate.
    source.openTo(int64_t(5) << 20 >> 1);
    waitFor(ahead, 2);
    EXPECT_TRUE(ahead.knows(2));
    EXPECT_EQ(ahead.partEnd(1), 1048570);
    EXPECT_EQ(ahead.partEnd(2), 2 * 1048570);
    EXPECT_FALSE(ahead.whole());
    EXPECT_EQ(ahead.partCount(), 4); // about: 2 + what is left over the size, rounded up
    EXPECT_FALSE(ahead.knows(3));

    // A wait for a part not yet known gives up after its time.
    PlanAhead::Until brief(ahead, 3, 30ms);
    brief.wait();
    EXPECT_TRUE(brief.isFinished());
    EXPECT_FALSE(ahead.knows(3));

    source.openTo(source.size());
    waitFor(ahead, 4);
    EXPECT_TRUE(ahead.whole());
    EXPECT_EQ(ahead.partCount(), 4);
    EXPECT_EQ(ahead.partBegin(4), 3 * 1048570);
    EXPECT_EQ(ahead.partEnd(4), source.size());
    EXPECT_NO_THROW(ahead.rethrow());
}

TEST(PlanAhead, AFailedReadingEndsTheWaitsAndIsRaisedForTheSplit)
{
    GatedSource source(1000);
    PartPlanner plan(CutRule{CutAt::LineEnds, true}, 100, source.size(), source.reader());
    PlanAhead ahead(plan);
    source.fail();
    waitFor(ahead, 1);
    EXPECT_TRUE(ahead.knows(1));
    EXPECT_EQ(test::errorOf([&] { ahead.rethrow(); }), QStringLiteral("Stream read error"));
}

TEST(PlanAhead, ItsEndStopsAReadingHalfway)
{
    GatedSource source(1000000);
    PartPlanner plan(CutRule{CutAt::Records}, 1000, source.size(), source.reader());
    {
        PlanAhead ahead(plan);
        source.openTo(int64_t(3) << 20);
        waitFor(ahead, 2);
        EXPECT_FALSE(ahead.whole());
        source.close(); // lets a read that waits at the gate go
    }
    EXPECT_FALSE(plan.whole());
    EXPECT_LE(plan.reached(), int64_t(4) << 20);
}

TEST(PlanAhead, APlanWholeFromTheStartNeedsNoReading)
{
    PartPlanner plan(CutRule{}, 10, 95, [](char *, int64_t, int64_t) -> int64_t {
        ADD_FAILURE() << "read";
        return 0;
    });
    PlanAhead ahead(plan);
    EXPECT_TRUE(ahead.knows(10));
    EXPECT_EQ(ahead.partCount(), 10);
    EXPECT_EQ(ahead.partEnd(10), 95);
}
