// corvane split: the auto-split page's split of one file, on the console.
#include "cli/command.h"
#include "cli/commandline.h"
#include "cli/consolerunhost.h"
#include "cli/windowarguments.h"
#include "platform/error.h"
#include "platform/filestream.h"
#include "platform/paths.h"
#include "platform/progress.h"
#include "split/partplan.h"
#include "split/partsize.h"
#include "split/joinscripts.h"
#include "split/splitchecksums.h"
#include "split/splitengine.h"

#include <QRegularExpression>

namespace corvane::cli {

namespace {

QString stoppingAfterPartText()
{
    return QStringLiteral("Stopping after the current part. Press Ctrl+C again to stop at once (the unfinished part "
                          "is then removed).");
}

class ConsoleSplitHost : public ConsoleRunHost<SplitHost> {
public:
    ConsoleSplitHost(CommandContext &context, const PartNaming &naming)
        : ConsoleRunHost(context.output, 2), context_(context), naming_(naming)
    {
    }

    // The last part named, which is being written or was written last.
    const QString &lastPart() const { return lastPart_; }
    bool aborted() const { return aborted_; }
    bool failed() const { return failed_; }

    PixelProgress &progressBar() override { return bar_; }
    PartNaming partNaming() override { return naming_; }
    void clearOutputList() override {}
    // The output list is the standard output: one part a line. Messages
    // can name only the part being written: it alone is known to them.
    void listPartName(const QString &name) override
    {
        context_.names.remove(lastPart_);
        lastPart_ = name;
        context_.names.add(name);
        context_.output.printLine(context_.names.quoted(name));
    }
    void showBusyDialog() override {}
    void closeBusyDialog() override { progress().finish(); }
    void setMainWindowEnabled(bool) override {}
    void processEvents() override { progress().update(); }
    bool abortRequested() override { return interruptionCount() >= 1; }
    void plainMessage(const QString &text) override
    {
        if (text == operationAbortedMessage())
            aborted_ = true;
        else
            failed_ = true;
        context_.output.message(text);
    }
    // The split's questions before part 1 are the console's: --force answers
    // Yes; No ends the split with nothing changed, and the command fails.
    bool warn(const QString &text, DefaultButton defaultButton) override
    {
        const bool yes = context_.dialogs.showMessage(MessageForm::Warning, text, defaultButton) == Answer::Yes;
        if (!yes)
            failed_ = true;
        return yes;
    }
    bool writeChecksums() override { return context_.request.checksum; }
    CutRule cutRule() override { return rule_; }
    void setCutRule(const CutRule &rule) { rule_ = rule; }
    void waitForPlan(ThreadWork &work, const std::function<void(int64_t)> &progress) override
    {
        waitInEventLoop(work, std::chrono::milliseconds(100), [&](int64_t done) {
            progress(done);
            this->progress().update();
            onTick();
        });
    }
    // What a split by records tells at its end is no failure.
    void tellNotes(const QString &notes) override { context_.output.message(notes); }
    bool writeJoinScripts() override { return context_.request.joinScripts; }
    // The output folder's volume asks as the page does; without --force the
    // answer is No, written out, and the command fails.
    bool confirmBeforeStart(const QString &text) override { return context_.dialogs.confirm(text); }
    bool warnBeforeStart(const QString &text) override { return context_.dialogs.warnDefaultNo(text); }
    void partSizeChosen(int64_t partSize) override
    {
        context_.output.message(QStringLiteral("Splitting into parts of %1 bytes.").arg(partSize));
    }

protected:
    void onTick() override
    {
        if (interruptionCount() == 1 && !toldStopping_) {
            toldStopping_ = true;
            context_.output.message(stoppingAfterPartText());
        }
    }

private:
    CommandContext &context_;
    PartNaming naming_;
    DetachedProgress bar_{1000};
    CutRule rule_;
    QString lastPart_;
    bool aborted_ = false;
    bool failed_ = false;
    bool toldStopping_ = false;
};

// The part size that --size gives: N bytes, or N with the unit B, KB or MB
// (any case), read as the page reads its size box and unit. Nothing, with
// the reason said, for a size the page refuses.
std::optional<int64_t> partSizeOfSizeOption(const QString &option, CommandContext &context)
{
    static const QRegularExpression unitAtEnd(QStringLiteral("(KB|MB|B)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch unit = unitAtEnd.match(option);
    const QString unitText = unit.hasMatch() ? unit.captured(1).toUpper() : QStringLiteral("B");
    const QString number = option.chopped(unit.hasMatch() ? unit.capturedLength(1) : 0);
    int64_t size = 0;
    try {
        size = partSizeInBytes(number, unitText == QLatin1String("B") ? QStringLiteral("Bytes") : unitText);
    } catch (const Error &error) {
        context.dialogs.failureReport(error.message());
        return std::nullopt;
    }
    if (const std::optional<QString> refusal = splitRefusal(size, std::nullopt)) {
        context.output.message(*refusal);
        return std::nullopt;
    }
    return size;
}

QString notAPartCountText(const QString &text)
{
    return QStringLiteral("'%1' is not a number of parts: give a whole number from 1 to %2.")
        .arg(text)
        .arg(kMaxPartCount);
}

// How --lines, --records, --header and --parts N cut the source, as the page's
// boxes do; nothing, with the reason said, for a number of parts refused.
std::optional<CutRule> cutRuleOf(const CommandRequest &request, const QString &source, CommandContext &context)
{
    CutRule rule;
    if (request.lines || request.records) {
        rule.at = request.records || namesRecordFile(source) ? CutAt::Records : CutAt::LineEnds;
        rule.repeatFirstLine = request.header;
    }
    if (request.parts) {
        bool ok = false;
        const qlonglong parts = request.parts->toLongLong(&ok);
        if (!ok || parts < 1 || parts > kMaxPartCount) {
            context.output.message(notAPartCountText(*request.parts));
            return std::nullopt;
        }
        rule.equalParts = parts;
    }
    return rule;
}

} // namespace

int runSplit(CommandContext &context)
{
    const CommandRequest &request = context.request;
    const QString source = context.argumentPath(request.files.first());
    if (context.refusedAsUnrepresentable(source))
        return kExitFailure;
    const std::optional<CutRule> rule = cutRuleOf(request, source, context);
    if (!rule)
        return kExitUsage;
    // Equal parts take no size.
    const std::optional<int64_t> partSize =
        request.size ? partSizeOfSizeOption(*request.size, context) : std::optional<int64_t>(0);
    if (!partSize)
        return kExitUsage;
    // As on the page: more parts than a split by bytes may number are
    // refused before anything is touched (at line ends the split counts them).
    if (request.size) {
        const std::optional<int64_t> counted = rule->at == CutAt::Bytes ? regularFileSize(source) : std::nullopt;
        if (const std::optional<QString> refusal = splitRefusal(*partSize, counted)) {
            context.output.message(*refusal);
            return kExitFailure;
        }
    }

    PartNaming naming{source, path::extractFilePath(source), path::extractFilePath(source)};
    if (request.into) {
        naming.outputFolder = context.argumentPath(*request.into);
        if (context.refusedAsUnrepresentable(naming.outputFolder))
            return kExitFailure;
    }
    context.names.add(splitChecksumFilePath(naming));
    // Names the checks before the first byte and the join scripts may tell.
    const QString folder = path::extractFilePath(partFileName(naming, 1));
    const QString setFileName = path::extractFileName(source);
    context.names.add({folder, setFileName, folder + posixJoinScriptName(setFileName),
                       folder + windowsJoinScriptName(setFileName)});

    ConsoleSplitHost host(context, naming);
    host.setCutRule(*rule);
    try {
        splitFile(source, *partSize, host);
    } catch (const Interrupted &) {
        // Stopped within a part: only whole parts stay.
        deleteFile(host.lastPart());
        throw;
    }
    if (host.aborted())
        return kExitInterrupted;
    return host.failed() || context.dialogs.declined() ? kExitFailure : kExitSuccess;
}

} // namespace corvane::cli
