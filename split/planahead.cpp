/*
 * Runs a planner's work() on a thread of its own, so that parts can be used while later ones are
 * still being looked for. That thread alone touches the planner while it runs; publish() copies
 * its results under the mutex, and other threads read the copies. A plan already whole at the
 * start needs no thread and is read directly, without locking. Until waits for one part's end to
 * be known, up to a deadline.
 */
#include "split/planahead.h"

#include "platform/threadpriority.h"
#include "platform/threadstart.h"

namespace corvane {

PlanAhead::PlanAhead(PartPlanner &plan) : plan_(plan), wholeAtStart_(plan.whole())
{
    if (wholeAtStart_)
        return;
    thread_ = startThread([this] {
        // The window's thread and the copy come first.
        lowerThisThreadsPriority();
        try {
            // work() asks this before every read, so each step's results go out before the next
            // read, and a stop is noticed there.
            plan_.work([this] {
                publish(false);
                return !stop_.load(std::memory_order_relaxed);
            });
        } catch (...) {
            // An exception leaving the thread would end the program, so it is kept for rethrow()
            // to raise on the caller's thread.
            const std::lock_guard<std::mutex> lock(mutex_);
            failure_ = std::current_exception();
        }
        // Runs after a failure too, so that waiters wake.
        publish(true);
    });
}

PlanAhead::~PlanAhead()
{
    // The join waits for a read under way to return, as the flag is looked at only between reads.
    stop_.store(true, std::memory_order_relaxed);
    if (thread_.joinable())
        thread_.join();
}

void PlanAhead::publish(bool ended)
{
    reached_.store(plan_.reached(), std::memory_order_relaxed);
    std::function<void()> wake;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const size_t before = ends_.size();
        for (int64_t k = int64_t(ends_.size()) + 1; k <= plan_.partsKnown(); ++k)
            ends_.push_back(plan_.partEnd(k));
        count_ = plan_.partCount();
        repeatedLine_ = plan_.repeatedLineSize();
        // Only news wakes the waiting thread.
        if (ends_.size() == before && whole_ == plan_.whole() && ended_ == ended)
            return;
        whole_ = plan_.whole();
        ended_ = ended;
        // Copied under the lock but called after it is released, so the callback may call knows()
        // and the like, which take the same mutex.
        wake = onChange_;
    }
    changed_.notify_all();
    if (wake)
        wake();
}

// The caller must hold mutex_. Once the thread has ended this is true for any k, even after a
// failure, so that nobody waits for a part that will not come; true therefore does not promise
// that partEnd(k) exists.
bool PlanAhead::knowsLocked(int64_t k) const
{
    return whole_ || ended_ || int64_t(ends_.size()) >= k;
}

bool PlanAhead::knows(int64_t k) const
{
    if (wholeAtStart_)
        return true;
    const std::lock_guard<std::mutex> lock(mutex_);
    return knowsLocked(k);
}

bool PlanAhead::whole() const
{
    if (wholeAtStart_)
        return true;
    const std::lock_guard<std::mutex> lock(mutex_);
    return whole_;
}

int64_t PlanAhead::partsKnown() const
{
    if (wholeAtStart_)
        return plan_.partsKnown();
    const std::lock_guard<std::mutex> lock(mutex_);
    return int64_t(ends_.size());
}

int64_t PlanAhead::partCount() const
{
    if (wholeAtStart_)
        return plan_.partCount();
    const std::lock_guard<std::mutex> lock(mutex_);
    return count_;
}

int64_t PlanAhead::partBegin(int64_t k) const
{
    if (wholeAtStart_)
        return plan_.partBegin(k);
    const std::lock_guard<std::mutex> lock(mutex_);
    // at() throws when the end asked for has not been published yet.
    return k == 1 ? 0 : ends_.at(size_t(k - 2));
}

int64_t PlanAhead::partEnd(int64_t k) const
{
    if (wholeAtStart_)
        return plan_.partEnd(k);
    const std::lock_guard<std::mutex> lock(mutex_);
    return ends_.at(size_t(k - 1));
}

int64_t PlanAhead::repeatedLineSize() const
{
    if (wholeAtStart_)
        return plan_.repeatedLineSize();
    const std::lock_guard<std::mutex> lock(mutex_);
    return repeatedLine_;
}

int64_t PlanAhead::reached() const
{
    return wholeAtStart_ ? plan_.reached() : reached_.load(std::memory_order_relaxed);
}

void PlanAhead::rethrow() const
{
    std::exception_ptr failure;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        failure = failure_;
    }
    if (failure)
        std::rethrow_exception(failure);
}

PlanAhead::Until::Until(PlanAhead &ahead, int64_t part, std::chrono::milliseconds longest)
    : ahead_(ahead), part_(part), deadline_(std::chrono::steady_clock::now() + longest)
{
}

PlanAhead::Until::~Until()
{
    const std::lock_guard<std::mutex> lock(ahead_.mutex_);
    ahead_.onChange_ = nullptr;
}

bool PlanAhead::Until::isFinished() const
{
    // Also true when the deadline has passed with the part still unknown.
    return ahead_.knows(part_) || std::chrono::steady_clock::now() >= deadline_;
}

// The check and the storing share one lock, so no news can slip in between. A stored callback runs
// on the planning thread at each piece of news, whether or not it concerns this part, and nothing
// calls it at the deadline; isFinished() tells how things stand.
void PlanAhead::Until::whenFinished(std::function<void()> ended)
{
    {
        const std::lock_guard<std::mutex> lock(ahead_.mutex_);
        if (!ahead_.wholeAtStart_ && !ahead_.knowsLocked(part_)) {
            ahead_.onChange_ = std::move(ended);
            return;
        }
    }
    if (ended)
        ended();
}

void PlanAhead::Until::wait()
{
    if (ahead_.wholeAtStart_)
        return;
    std::unique_lock<std::mutex> lock(ahead_.mutex_);
    ahead_.changed_.wait_until(lock, deadline_, [this] { return ahead_.knowsLocked(part_); });
}

} // namespace corvane
