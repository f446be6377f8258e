/*
 * Decides from the paths alone whether a join may start. Each page hands its own wording to
 * checkJoin, which runs the same tests in one order and returns the first failure, or nothing when
 * the join may go on. The folder and extension tests look only at the text of the target; only the
 * last test also compares files on disk.
 */
#include "join/joinchecks.h"

#include "platform/filestream.h"
#include "platform/paths.h"

namespace corvane {

namespace {

// The messages of the four checks both pages share, in their order.
struct TargetTexts {
    // Plain pointers to literals let each page's set be constexpr; plainFailure decodes them as
    // UTF-8.
    const char *tooFewSources;
    const char *noTargetName;
    const char *noFolder;
    const char *noExtension;
};

std::optional<JoinCheckFailure> plainFailure(const char *text)
{
    // The false flag tells the page to keep what was typed in its target box.
    return JoinCheckFailure{MessageForm::Plain, QString::fromUtf8(text), false};
}

// The four checks both pages share, then the page's refusal of a target that
// is one of the sources.
std::optional<JoinCheckFailure> checkJoin(const QStringList &sources, const QString &target,
                                          const TargetTexts &texts, const JoinCheckFailure &targetIsSource)
{
    if (sources.size() < 2)
        return plainFailure(texts.tooFewSources);
    // Trimming serves the test only: a target of blanks counts as missing, but the target itself
    // is not changed.
    if (path::trim(target).isEmpty())
        return plainFailure(texts.noTargetName);
    // A bare "joined.bin" has a name and passes the test above, then stops here.
    if (path::trim(path::extractFilePath(target)).isEmpty())
        return plainFailure(texts.noFolder);
    if (path::trim(path::extractFileExt(target)).isEmpty())
        return plainFailure(texts.noExtension);
    if (targetIsOneOf(sources, target))
        return targetIsSource;
    return std::nullopt;
}

} // namespace

QString folderNotShownMessage(const QString &folder)
{
    return QStringLiteral("The folder \"%1\" cannot be shown: this desktop has no program to open folders with.")
        .arg(folder);
}

QString mergedNameIsPartText()
{
    return QStringLiteral("Error - Output (merged) file is one of the parts! "
                          "Joining would destroy that part before it is read.");
}

bool targetIsOneOf(const QStringList &sources, const QString &target)
{
    // Equal strings match even when no such file exists yet; the file comparison catches other
    // spellings. An empty list gives false.
    for (const QString &source : sources)
        if (source == target || sameExistingFile(source, target))
            return true;
    return false;
}

std::optional<JoinCheckFailure> autoMergeCheck(const QStringList &parts, const QString &output)
{
    // Filled by position, so the order must stay that of the fields in TargetTexts.
    static constexpr TargetTexts texts{
        "Nothing to join - only one part available ...",
        "Error - Missing Output File Name!",
        "Error - Target File Path Not Specified! ",
        "Error - Target File Extension Missing! ",
    };
    return checkJoin(parts, output, texts, {MessageForm::Plain, mergedNameIsPartText(), false});
}

std::optional<JoinCheckFailure> joinAnyCheck(const QStringList &sources, const QString &target)
{
    static constexpr TargetTexts texts{
        "You must provide at least 2 file names to be joined. Click \"Source Files\" button to add files ...",
        "Please, Enter Target File Name!",
        "Target File Path Not Specified! Please, enter the full path for the target file.",
        "Target File Extension Missing! Please, enter the extension of the target file.",
    };
    return checkJoin(sources, target, texts,
                     {MessageForm::Error,
                      QStringLiteral("One of the source files selected as target file. "
                                     "Please, select different target file!"),
                      true});
}

} // namespace corvane
