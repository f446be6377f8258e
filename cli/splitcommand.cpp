// corvane split: the auto-split page's split of one file, on the console.
#include "cli/command.h"
#include "cli/commandline.h"
#include "cli/consolerunhost.h"
#include "cli/windowarguments.h"
#include "platform/error.h"
#include "platform/filestream.h"
#include "platform/paths.h"
#include "platform/progress.h"
#include "split/partsize.h"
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
    bool writeChecksums() override { return context_.request.checksum; }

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
    return QStringLiteral("'%1' is not a number of parts: give a whole number from 1 on.").arg(text);
}

// The part size that --parts N gives: the source's size divided by N,
// rounded up, so that N parts hold it (at least 1 byte).
std::optional<int64_t> partSizeOfPartsOption(const QString &option, const QString &source, CommandContext &context)
{
    bool ok = false;
    const qlonglong parts = option.toLongLong(&ok);
    if (!ok || parts < 1) {
        context.output.message(notAPartCountText(option));
        return std::nullopt;
    }
    const int64_t size = regularFileSize(source).value_or(0);
    return std::max<int64_t>(1, size / parts + (size % parts != 0));
}

} // namespace

int runSplit(CommandContext &context)
{
    const CommandRequest &request = context.request;
    const QString source = context.argumentPath(request.files.first());
    if (context.refusedAsUnrepresentable(source))
        return kExitFailure;
    const std::optional<int64_t> partSize = request.size ? partSizeOfSizeOption(*request.size, context)
                                                         : partSizeOfPartsOption(*request.parts, source, context);
    if (!partSize)
        return kExitUsage;
    // As on the page: more parts than a split may number are refused before
    // anything is touched (so is a part size beyond the limit, which --parts
    // gives for a file too large for that few parts).
    if (const std::optional<QString> refusal = splitRefusal(*partSize, regularFileSize(source))) {
        context.output.message(*refusal);
        return kExitFailure;
    }

    PartNaming naming{source, path::extractFilePath(source), path::extractFilePath(source)};
    if (request.into) {
        naming.outputFolder = context.argumentPath(*request.into);
        if (context.refusedAsUnrepresentable(naming.outputFolder))
            return kExitFailure;
    }
    context.names.add(splitChecksumFilePath(naming));

    ConsoleSplitHost host(context, naming);
    try {
        splitFile(source, *partSize, host);
    } catch (const Interrupted &) {
        // Stopped within a part: only whole parts stay.
        deleteFile(host.lastPart());
        throw;
    }
    if (host.aborted())
        return kExitInterrupted;
    return host.failed() ? kExitFailure : kExitSuccess;
}

} // namespace corvane::cli
