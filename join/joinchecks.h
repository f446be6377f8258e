#pragma once
// The input checks each join page runs before the engine, in their fixed
// order; the first that fails gives the message the page shows.
#include "platform/dialogservice.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace corvane {

struct JoinCheckFailure {
    MessageForm form = MessageForm::Plain;
    QString text;
    // The target named one of the sources: the page empties its target box.
    bool targetIsSource = false;
};

// The message shown when the merged name is one of the parts to join.
QString mergedNameIsPartText();

// The message shown when the desktop cannot show the target's folder.
QString folderNotShownMessage(const QString &folder);

// Auto-merge page: at least two parts, an output name with a folder and an
// extension, and an output that is not one of the parts (by name or, when
// both exist, as the same file under another path).
std::optional<JoinCheckFailure> autoMergeCheck(const QStringList &parts, const QString &output);

// Join-any page: at least two sources, a target with a folder and an
// extension, and a target that is not one of the sources.
std::optional<JoinCheckFailure> joinAnyCheck(const QStringList &sources, const QString &target);

// True when the target is one of the sources: the identical string, or the
// same existing file under another spelling of its path.
bool targetIsOneOf(const QStringList &sources, const QString &target);

} // namespace corvane
