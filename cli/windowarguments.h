#pragma once
// What the window does with the files it is started with: which page it
// opens, and which files that page's own open command then takes, as if
// they had come from its file dialog.
#include "cli/arguments.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace corvane::cli {

struct WindowOpening {
    Page page = Page::AutoSplit;
    // For the page's open command, in order (full paths).
    QStringList files;
    // Every file the arguments name, and the files above: each is checked
    // before the page sees it, and one that cannot be read is named in a
    // message instead.
    QStringList named;
};

// Nothing when the window opens as it always does (no page, no files).
// Files are taken relative to `currentFolder`. A part file (of any number)
// opens the Auto Merge page with its set's first part; so do several parts
// of one set. Any other single file opens the auto-split page, several the
// Join (Any Files) page, in the order given. With a page chosen, that page
// takes the files: the first one where it opens one file (Auto Merge: the
// first part of its set), all of them on the join pages.
std::optional<WindowOpening> windowOpening(const WindowRequest &request, const QString &currentFolder);

// The full path of a file argument, in the system's own spelling: relative
// to `currentFolder` unless it is full already ("./" before it dropped).
QString absoluteArgumentPath(const QString &argument, const QString &currentFolder);

} // namespace corvane::cli
