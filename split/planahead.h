#pragma once
// Reads where the parts of a split end on a thread of its own, ahead of the
// parts being written: a part is copied as soon as its end is known, while
// the reading goes on, so that a split by records takes about as long as
// the copy of its bytes.
#include "platform/threadwork.h"
#include "split/partplan.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace corvane {

class PlanAhead {
public:
    // Starts reading, unless the plan is whole already (by bytes).
    explicit PlanAhead(PartPlanner &plan);
    // Stops the reading and waits for its thread.
    ~PlanAhead();
    PlanAhead(const PlanAhead &) = delete;
    PlanAhead &operator=(const PlanAhead &) = delete;

    // Whether part k's end is known, or the plan is whole (and the split
    // has fewer parts), or the reading ended in a failure.
    bool knows(int64_t k) const;
    bool whole() const;
    // Once whole: the parts; before: what they will be about.
    int64_t partCount() const;
    // The parts whose end is known (all of them once whole).
    int64_t partsKnown() const;
    int64_t partBegin(int64_t k) const;
    int64_t partEnd(int64_t k) const;
    int64_t repeatedLineSize() const;
    // How far into the source the reading has come.
    int64_t reached() const;
    // Raises the reading's failure, if it ended in one.
    void rethrow() const;

    // A wait that ends once knows(k), or when `longest` has passed, so that
    // a long reading can be interrupted between such waits.
    class Until : public ThreadWork {
    public:
        Until(PlanAhead &ahead, int64_t part, std::chrono::milliseconds longest);
        ~Until() override;
        Until(const Until &) = delete;
        Until &operator=(const Until &) = delete;
        int64_t bytesDone() const override { return ahead_.reached(); }
        bool isFinished() const override;
        void whenFinished(std::function<void()> ended) override;
        void wait() override;

    private:
        PlanAhead &ahead_;
        int64_t part_;
        std::chrono::steady_clock::time_point deadline_;
    };

private:
    // Brings what the other threads see up to the plan (on the reading
    // thread), and wakes whoever waits.
    void publish(bool ended);
    bool knowsLocked(int64_t k) const;

    PartPlanner &plan_;
    const bool wholeAtStart_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int64_t> ends_; // of the parts known
    bool whole_ = false;
    bool ended_ = false;
    int64_t count_ = 0;
    int64_t repeatedLine_ = 0;
    std::exception_ptr failure_;
    std::function<void()> onChange_;
    std::atomic<int64_t> reached_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_; // last: started once everything above is set
};

} // namespace corvane
