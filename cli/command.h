#pragma once
// What every command works with: the console's names, output and answers,
// and the folder its file arguments are relative to.
#include "cli/arguments.h"
#include "cli/consoledialogs.h"
#include "cli/consolenames.h"
#include "cli/consoleoutput.h"

#include <QHash>
#include <QString>
#include <optional>

namespace corvane::cli {

struct CommandContext {
    CommandContext(const CommandRequest &request, const QString &currentFolder,
                   QHash<QString, QByteArray> argumentBytes);

    // The full path of a file argument, known to the console by the bytes
    // the argument came as.
    QString argumentPath(const QString &argument);
    // Refuses a path whose name does not survive the round trip to the
    // system's bytes, as the pages refuse it: true when refused (and said).
    bool refusedAsUnrepresentable(const QString &path);

    const CommandRequest &request;
    QString currentFolder;
    QHash<QString, QByteArray> argumentBytes;
    ConsoleNames names;
    ConsoleOutput output{names};
    ConsoleDialogs dialogs{output, request.force};
};

int runSplit(CommandContext &context);
int runMerge(CommandContext &context);
int runJoin(CommandContext &context);
int runVerify(CommandContext &context);

} // namespace corvane::cli
