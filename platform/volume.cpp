/*
 * Answers a question about a volume from a replaceable function while one is set, and from the
 * platform's own query otherwise.
 */
#include "platform/volume.h"

#include <utility>

namespace corvane {

namespace {

std::function<VolumeFacts(const QString &)> &override_()
{
    static std::function<VolumeFacts(const QString &)> facts;
    return facts;
}

} // namespace

VolumeFacts volumeFacts(const QString &folder)
{
    if (const auto &facts = override_())
        return facts(folder);
    return detail::systemVolumeFacts(folder);
}

VolumeFactsOverride::VolumeFactsOverride(std::function<VolumeFacts(const QString &)> facts)
{
    override_() = std::move(facts);
}

// Empties the shared slot instead of restoring an earlier function, so overrides cannot be nested.
VolumeFactsOverride::~VolumeFactsOverride() { override_() = nullptr; }

} // namespace corvane
