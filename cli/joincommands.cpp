// corvane merge and corvane join: the auto-merge and join-any pages' joins,
// on the console.
#include "cli/command.h"
#include "cli/commandline.h"
#include "cli/consolerunhost.h"
#include "join/joinchecks.h"
#include "join/joinengine.h"
#include "join/mergestart.h"
#include "join/repeatedline.h"
#include "platform/filenames.h"
#include "platform/filestream.h"
#include "platform/progress.h"

namespace corvane::cli {

namespace {

// Receives the join's callbacks and remembers how the run ended. The 1 handed to the base class
// means that a single Ctrl+C already stops a copy after its current step.
class ConsoleJoinHost : public ConsoleRunHost<JoinHost> {
public:
    explicit ConsoleJoinHost(CommandContext &context) : ConsoleRunHost(context.output, 1), context_(context) {}

    // A reported mismatch outweighs a written target, in whichever order the two calls came.
    bool written() const { return written_ && !mismatched_; }

    DialogService &dialogs() override { return context_.dialogs; }
    void setControlsEnabled(bool) override {}
    // Between sources: a stop request ends the run here, unless every byte
    // is copied already.
    void refreshWindow() override
    {
        progress().update();
        // Before followProgress has set run_, a stop request ends the run without further test.
        // After that the run counts as complete only on its last unit with all bytes done; units >
        // 0 keeps counts that are still zero from passing as 0 of 0 bytes copied.
        if (interruptionCount() >= 1 && !(run_ && run_->units > 0 && run_->bytesDone >= run_->totalBytes
                                          && run_->unit == run_->units))
            throw Interrupted();
    }
    void lockWindowUpdates() override {}
    void unlockWindowUpdates() override {}
    void followProgress(const RunProgress &progress) override
    {
        // Kept here as well as in the base class, because refreshWindow needs the counts
        // themselves and not just the drawn line. The object must stay alive as long as
        // refreshWindow may be called.
        run_ = &progress;
        ConsoleRunHost::followProgress(progress);
    }
    void runWritten() override
    {
        progress().finish();
        written_ = true;
    }
    void runMismatched(const QString &) override
    {
        progress().finish();
        mismatched_ = true;
    }

private:
    CommandContext &context_;
    const RunProgress *run_ = nullptr;
    bool written_ = false;
    bool mismatched_ = false;
};

// Runs one join for both commands and turns its outcome into an exit status. An interrupted run
// gives no status: Interrupted goes on to the caller once the progress line and the unfinished
// target are dealt with.
int joinOnConsole(CommandContext &context, const QStringList &sources, const QString &target, JoinPage page,
                  const std::optional<SetChecksums> &checksums, const QByteArray &repeatedLine = {})
{
    // Has to come before joinFiles: the question is recognized by its full text, built from this
    // same target.
    context.dialogs.setOwnConfirmation(joinConfirmationText(target));
    // What stood at the target before: a stopped run removes only a file it
    // made.
    const std::optional<FileState> before = fileStateAt(target);
    ConsoleJoinHost host(context);
    DetachedProgress bar(1000);
    try {
        joinFiles(sources, target, bar, host, page, checksums, repeatedLine);
    } catch (const Interrupted &) {
        host.progress().finish();
        // Equal states, which include no file before and none now, mean the run has not touched
        // the target, so it is left alone.
        if (fileStateAt(target) != before)
            deleteFile(target);
        throw;
    }
    return host.written() ? kExitSuccess : kExitFailure;
}

} // namespace

// Works from the first part alone: findMergeSet supplies the other parts and the merged name, and
// checkMergeStart supplies the checksums and repeated line that the join is given.
int runMerge(CommandContext &context)
{
    const CommandRequest &request = context.request;
    const QString firstPart = context.argumentPath(request.files.first());
    if (context.refusedAsUnrepresentable(firstPart))
        return kExitFailure;
    if (const std::optional<QString> refusal = firstPartRefusal(firstPart)) {
        context.dialogs.plain(*refusal);
        return kExitFailure;
    }
    const FoundSet found = findMergeSet(firstPart);
    if (!found.unrepresentable.isEmpty()) {
        context.dialogs.plain(unrepresentableNameMessage(found.unrepresentable));
        return kExitFailure;
    }
    const MergeSet &set = found.set;
    // Names are added ahead of the checks below, since a message quotes only those known when it
    // is written. With 3 parts found, the candidate added last is part 4.
    context.names.add(set.parts);
    context.names.add(set.mergedName);
    context.names.add(checksumFilePath(set.mergedName));
    // A part that turned up after the set was listed may be named too.
    context.names.add(partCandidate(firstPart, set.parts.size() + 1));
    QString target = set.mergedName;
    if (request.output) {
        target = context.argumentPath(*request.output);
        if (context.refusedAsUnrepresentable(target))
            return kExitFailure;
    }
    // A set split with its first line repeated is merged back into the file
    // that was split, the line kept once, as the window's default answer does.
    if (const std::optional<QByteArray> line = repeatedFirstLine(set.parts))
        context.dialogs.answerYesTo(keepLineOnceQuestion(set.parts.size(), *line));
    // The answer to the repeated line's question must be registered by now, as this call gets the
    // dialogs. The merged name and the target are passed separately because they differ when an
    // output was given.
    const MergeStart start = checkMergeStart(set.parts, set.mergedName, target, context.dialogs);
    if (!start.go)
        return kExitFailure;
    return joinOnConsole(context, set.parts, target, JoinPage::AutoMerge, start.checksums, start.repeatedLine);
}

// Joins the files in the order given, without looking for a set, so neither checksums nor a
// repeated line are handed on. request.output must hold a value here.
int runJoin(CommandContext &context)
{
    const CommandRequest &request = context.request;
    QStringList sources;
    for (const QString &file : request.files)
        sources << context.argumentPath(file);
    const QString target = context.argumentPath(*request.output);
    for (const QString &path : sources + QStringList{target})
        if (context.refusedAsUnrepresentable(path))
            return kExitFailure;
    if (const std::optional<JoinCheckFailure> failure = joinAnyCheck(sources, target)) {
        context.dialogs.message(failure->form, failure->text);
        return kExitFailure;
    }
    return joinOnConsole(context, sources, target, JoinPage::JoinAny, std::nullopt);
}

} // namespace corvane::cli
