#pragma once
// Every file or folder that reaches a page through a dialog or a drop passes
// here first: a name that does not survive the round trip to the system's
// bytes is refused with a message and taken as no choice at all, so the page
// changes nothing; the others go on in the system's own spelling
// (path::nativeSpelling), so that every message shows them so.
#include "platform/dialogservice.h"

namespace corvane {

class RepresentableNamesDialogs : public ForwardingDialogs {
public:
    using ForwardingDialogs::ForwardingDialogs;

    bool execute(FileDialog &dialog) override;
    std::optional<QString> chooseFolder(const QString &title, const QString &initialFolder) override;
};

} // namespace corvane
