#pragma once
// SHA-256 digests of the bytes a copy moves, computed beside the copy: the
// copying thread reads into one of a few buffers, hands it to the feed and
// writes it out, while each lane of the feed hashes the same buffers on a
// thread of its own. A lane is one digest (a part's, the whole file's), so
// the bytes are read once for the copy and every digest.
#include "platform/sha256.h"
#include "platform/threadstart.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace corvane {

class HashFeed {
public:
    static constexpr int64_t kBufferSize = int64_t(1) << 20;

    // Starts a thread per lane. A thread that cannot be started raises the
    // starter's error, once the lanes started before it have stopped.
    explicit HashFeed(int lanes, const ThreadStarter &start = startThread);
    // Stops the lanes; what they had not hashed is dropped.
    ~HashFeed();
    HashFeed(const HashFeed &) = delete;
    HashFeed &operator=(const HashFeed &) = delete;

    // A buffer of kBufferSize bytes to fill; waits until no lane reads it.
    char *freeBuffer();
    // Gives the first `size` bytes of a buffer from freeBuffer() to every
    // lane. The caller may go on reading the buffer (to write it out), but
    // not change it.
    void post(const char *buffer, int64_t size);
    // Hashes bytes in one lane only (bytes a copy writes that are not the
    // source's, or reads that it does not write), after all posted before.
    void feedLane(int lane, const char *data, int64_t size);
    // Waits until the lane has hashed everything posted, then gives its
    // digest and starts it again from nothing. Raises the lane's failure.
    Sha256Digest finish(int lane);

private:
    struct Lane {
        Sha256 hash;
        std::deque<std::pair<int, int64_t>> queue; // buffer index, size
        bool busy = false;
        std::exception_ptr failure;
        std::thread thread;
    };
    void runLane(Lane &lane);
    void stopLanes();
    int indexOf(const char *buffer) const;

    std::vector<std::unique_ptr<char[]>> buffers_;
    std::vector<int> readers_; // lanes still to hash each buffer
    std::vector<std::unique_ptr<Lane>> lanes_;
    std::mutex mutex_;
    std::condition_variable work_;    // a lane has something to hash, or the feed stops
    std::condition_variable hashed_;  // a lane finished a buffer
    bool stopping_ = false;
};

} // namespace corvane
