/*
 * Hashes posted buffers on one thread per lane and reuses a buffer once its count in readers_ is
 * back at zero. One mutex guards the queues, busy flags and counts, while the lanes hash outside
 * it and so run side by side. post() sets the count to the number of lanes and wakes them; each
 * lane takes one off when done and signals hashed_, on which freeBuffer(), feedLane() and finish()
 * wait.
 */
#include "platform/hashfeed.h"

#include <algorithm>

namespace corvane {

namespace {
// Enough for the copy to run ahead of a lane by a few reads.
constexpr int kBuffers = 6;
} // namespace

HashFeed::HashFeed(int lanes, const ThreadStarter &start)
{
    for (int i = 0; i < kBuffers; ++i) {
        buffers_.push_back(std::make_unique<char[]>(static_cast<size_t>(kBufferSize)));
        readers_.push_back(0);
    }
    for (int i = 0; i < lanes; ++i)
        lanes_.push_back(std::make_unique<Lane>());
    try {
        for (auto &lane : lanes_)
            lane->thread = start([this, raw = lane.get()] { runLane(*raw); });
    } catch (...) {
        // A running thread must not be destroyed: the program would abort.
        stopLanes();
        throw;
    }
}

HashFeed::~HashFeed() { stopLanes(); }

void HashFeed::stopLanes()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex, so that a lane between its test and its wait cannot miss the
        // wake-up.
        stopping_ = true;
    }
    work_.notify_all();
    for (auto &lane : lanes_)
        if (lane->thread.joinable())
            lane->thread.join();
}

void HashFeed::runLane(Lane &lane)
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        work_.wait(lock, [&] { return stopping_ || !lane.queue.empty(); });
        if (stopping_)
            return;
        const auto [index, size] = lane.queue.front();
        lane.queue.pop_front();
        // Set before the unlock: the queue may now be empty, and finish() must not take the lane
        // for idle while it hashes.
        lane.busy = true;
        lock.unlock();
        // After a failure the lane only lets its buffers go.
        if (!lane.failure) {
            try {
                lane.hash.update(buffers_[size_t(index)].get(), size);
            } catch (...) {
                lane.failure = std::current_exception();
            }
        }
        lock.lock();
        lane.busy = false;
        // Counted down after a failure too, or freeBuffer() could wait forever for this buffer.
        --readers_[size_t(index)];
        hashed_.notify_all();
    }
}

int HashFeed::indexOf(const char *buffer) const
{
    for (size_t i = 0; i < buffers_.size(); ++i)
        if (buffers_[i].get() == buffer)
            return int(i);
    return -1;
}

char *HashFeed::freeBuffer()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Nothing reserves the buffer: until it is posted, another call can return the same one.
        for (size_t i = 0; i < buffers_.size(); ++i)
            if (readers_[i] == 0)
                return buffers_[i].get();
        hashed_.wait(lock);
    }
}

void HashFeed::post(const char *buffer, int64_t size)
{
    const int index = indexOf(buffer);
    if (index < 0 || size <= 0)
        return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        readers_[size_t(index)] = int(lanes_.size());
        for (auto &lane : lanes_)
            lane->queue.emplace_back(index, size);
    }
    work_.notify_all();
}

void HashFeed::feedLane(int laneNumber, const char *data, int64_t size)
{
    Lane &lane = *lanes_.at(size_t(laneNumber));
    std::unique_lock<std::mutex> lock(mutex_);
    // With the lane idle and the mutex held, its thread cannot touch the hash meanwhile.
    hashed_.wait(lock, [&] { return lane.queue.empty() && !lane.busy; });
    if (lane.failure)
        return; // raised by finish()
    try {
        lane.hash.update(data, size);
    } catch (...) {
        lane.failure = std::current_exception();
    }
}

Sha256Digest HashFeed::finish(int laneNumber)
{
    Lane &lane = *lanes_.at(size_t(laneNumber));
    std::unique_lock<std::mutex> lock(mutex_);
    hashed_.wait(lock, [&] { return lane.queue.empty() && !lane.busy; });
    if (lane.failure)
        std::rethrow_exception(lane.failure);
    return lane.hash.finish();
}

} // namespace corvane
