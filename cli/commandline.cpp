/*
 * Runs a command without a window, from the arguments to the exit status. Help, version and usage
 * errors are answered at once; a command gets a CommandContext, and standard exceptions and
 * interruptions it throws become a message and a status. The context keeps each argument's raw
 * bytes beside its text, so that a path can be known to the console by both.
 */
#include "cli/commandline.h"

#include "cli/command.h"
#include "cli/consolerunhost.h"
#include "platform/console.h"
#include "platform/filenames.h"
#include "platform/guarded.h"
#include "platform/interruption.h"
#include "split/splitengine.h"
#include "cli/windowarguments.h"

#include <QDir>

namespace corvane::cli {

// The request is held by reference and has to outlive the context. The output is built from the
// names and the dialogs from the output, so their order of declaration matters.
CommandContext::CommandContext(const CommandRequest &request, const QString &currentFolder,
                               QHash<QString, QByteArray> argumentBytes)
    : request(request), currentFolder(currentFolder), argumentBytes(std::move(argumentBytes))
{
}

QString CommandContext::argumentPath(const QString &argument)
{
    const QString path = absoluteArgumentPath(argument, currentFolder);
    const auto raw = argumentBytes.constFind(argument);
    // Without bytes for this exact text the path is registered by its text alone.
    if (raw == argumentBytes.constEnd()) {
        names.add(path);
        return path;
    }
    // The path is the folder's text and the argument's own bytes (without
    // the "./" that absoluteArgumentPath drops).
    QByteArray bytes = *raw;
    // Text and bytes are trimmed in step, two at a time, and a bare "./" is left as it is.
    QString name = argument;
    while (name.startsWith(QLatin1String("./")) && name.size() > 2) {
        name.remove(0, 2);
        bytes.remove(0, 2);
    }
    // The path ends in the trimmed name: for "./a.txt" and "/data/a.txt", cutting 5 characters
    // leaves "/data/", to which the raw bytes are added.
    names.addArgument(path, path.chopped(name.size()).toUtf8() + bytes);
    return path;
}

bool CommandContext::refusedAsUnrepresentable(const QString &path)
{
    if (nameIsRepresentable(path))
        return false;
    dialogs.plain(unrepresentableNameMessage(path));
    return true;
}

namespace {

int runCommand(const CommandRequest &request, const QHash<QString, QByteArray> &argumentBytes)
{
    prepareConsole();
    takeInterruptions();
    CommandContext context(request, QDir::currentPath(), argumentBytes);
    // Interrupted is caught first, so that it keeps its own status even if it is a std::exception
    // too.
    try {
        switch (request.kind) {
        case CommandKind::Split: return runSplit(context);
        case CommandKind::Merge: return runMerge(context);
        case CommandKind::Join: return runJoin(context);
        case CommandKind::Verify: return runVerify(context);
        }
    } catch (const Interrupted &) {
        context.output.message(operationAbortedMessage());
        return kExitInterrupted;
    } catch (const std::exception &) {
        context.dialogs.failureReport(failureMessageOf(std::current_exception()));
        return kExitFailure;
    }
    return kExitFailure;
}

// No CommandContext exists yet at this point, hence the names and output of its own.
void writeUsageError(const QString &error)
{
    ConsoleNames names;
    ConsoleOutput output(names);
    output.message(error);
    writeConsole(ConsoleStream::Error, usageHint().toUtf8() + '\n');
}

} // namespace

int runCommandLine(const QStringList &arguments, const QList<QByteArray> &argumentBytes)
{
    const Invocation invocation = parseArguments(arguments);
    switch (invocation.kind) {
    case Invocation::Kind::Help:
        writeConsole(ConsoleStream::Output, helpText().toUtf8());
        return kExitSuccess;
    case Invocation::Kind::Version:
        writeConsole(ConsoleStream::Output, versionText().toUtf8());
        return kExitSuccess;
    case Invocation::Kind::UsageError:
        writeUsageError(invocation.error);
        return kExitUsage;
    // A window request is an error here, so callers have to sort those out beforehand.
    case Invocation::Kind::Window:
        writeUsageError(QStringLiteral("no command given (split, merge, join or verify)"));
        return kExitUsage;
    case Invocation::Kind::Command:
        break;
    }
    QHash<QString, QByteArray> bytes;
    // Pairs the lists by position up to the shorter one; argumentPath copes with a text that has
    // no bytes.
    for (qsizetype i = 0; i < arguments.size() && i < argumentBytes.size(); ++i)
        bytes.insert(arguments.at(i), argumentBytes.at(i));
    return runCommand(invocation.command, bytes);
}

} // namespace corvane::cli
