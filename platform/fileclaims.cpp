/*
 * Keeps reader and writer counts per file identity in one map that has no lock. Constructing a
 * FileClaim raises a count without looking for a conflict, which is the separate test
 * isHeldAgainst, and release lowers it again. An entry goes once both counts reach zero, so isHeld
 * need only look for its presence.
 */
#include "platform/fileclaims.h"

#include <map>
#include <utility>

namespace corvane {

namespace {

struct Holders {
    int readers = 0;
    int writers = 0;
};

// Everything runs on the user-interface thread.
std::map<FileIdentity, Holders> &holders()
{
    static std::map<FileIdentity, Holders> held;
    return held;
}

} // namespace

QString fileInUseReason() { return QStringLiteral("It is in use by a running split or join"); }

bool isHeld(const FileIdentity &identity) { return holders().count(identity) > 0; }

bool isHeldForWriting(const FileIdentity &identity)
{
    const auto found = holders().find(identity);
    return found != holders().end() && found->second.writers > 0;
}

bool isHeldAgainst(const FileIdentity &identity, Hold wanted)
{
    return wanted == Hold::Writing ? isHeld(identity) : isHeldForWriting(identity);
}

FileClaim::FileClaim(const FileIdentity &identity, Hold hold) : identity_(identity), hold_(hold), active_(true)
{
    Holders &h = holders()[identity];
    (hold == Hold::Reading ? h.readers : h.writers) += 1;
}

FileClaim::FileClaim(FileClaim &&other) noexcept
    : identity_(other.identity_), hold_(other.hold_), active_(std::exchange(other.active_, false))
{
}

FileClaim &FileClaim::operator=(FileClaim &&other) noexcept
{
    if (this != &other) {
        // The old hold must go first, while identity_ and hold_ still name it.
        release();
        identity_ = other.identity_;
        hold_ = other.hold_;
        active_ = std::exchange(other.active_, false);
    }
    return *this;
}

void FileClaim::release()
{
    if (!active_)
        return;
    // Cleared before counting down, so that the destructor after an explicit release takes nothing
    // off twice.
    active_ = false;
    const auto found = holders().find(identity_);
    if (found == holders().end())
        return;
    Holders &h = found->second;
    (hold_ == Hold::Reading ? h.readers : h.writers) -= 1;
    if (h.readers <= 0 && h.writers <= 0)
        holders().erase(found);
}

} // namespace corvane
