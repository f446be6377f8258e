#include "join/targethold.h"

namespace corvane {

TargetHold::TargetHold(const QString &target) : target_(target)
{
    if (const std::optional<FileState> standing = fileStateAt(target)) {
        claim_ = FileClaim(standing->identity, Hold::Writing);
        return;
    }
    // Something that is no regular file (a link to a device) is replaced as
    // itself; only a name where nothing stands takes an empty file.
    if (std::optional<FileStream> made = FileStream::createNew(target)) {
        placeholder_ = std::move(*made);
        made_ = placeholder_.state().identity;
        // Closed, so that the joined file can be renamed over it on every
        // system; the claim stays.
        placeholder_.closeHandle();
    }
}

TargetHold::~TargetHold()
{
    claim_.release();
    placeholder_.discard();
    if (!made_)
        return;
    // Only the empty file made here goes, not one another program put there.
    const std::optional<FileState> standing = fileStateAt(target_);
    if (standing && standing->identity == *made_ && standing->size == 0)
        deleteFile(target_);
}

} // namespace corvane
