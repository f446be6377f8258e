#pragma once
// A join's target name, held from the run's start until its file is in
// place: what stands there is claimed for writing, so that nothing the
// program runs meanwhile (a split or join started from another page between
// two sources) reads, writes, replaces or deletes it. Where nothing stands,
// an empty file is made there to be claimed; it goes again unless the
// joined file is put in its place.
#include "platform/fileclaims.h"
#include "platform/filestream.h"

#include <QString>
#include <optional>

namespace corvane {

class TargetHold {
public:
    // Raises the "Cannot create file" error when the empty file cannot be made.
    explicit TargetHold(const QString &target);
    // Lets go; deletes the empty file made, unless the joined file replaced it.
    ~TargetHold();
    TargetHold(const TargetHold &) = delete;
    TargetHold &operator=(const TargetHold &) = delete;

    // The joined file now stands at the target.
    void replaced() { made_.reset(); }

private:
    QString target_;
    FileClaim claim_;
    FileStream placeholder_;
    std::optional<FileIdentity> made_; // the empty file made, while it is there
};

} // namespace corvane
