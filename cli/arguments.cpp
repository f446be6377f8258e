/*
 * Turns the argument list into one Invocation in three stages: a scan for a help or version
 * request, a match of argument 1 against the command names, and the window's form as the fallback.
 * Both forms declare their options to a QCommandLineParser, send it through parseFailure and then
 * copy what was set into the invocation. Rejected input comes back as an Invocation of kind
 * UsageError with its text, so nothing here prints or exits. Sizes and part counts are passed on
 * as text, without a look at their values.
 */
#include "cli/arguments.h"

#include <QCommandLineParser>
#include <array>

namespace corvane::cli {

namespace {

struct PageName {
    const char *name;
    Page page;
};
// Names are matched exactly, case included. The same five are spelled out again in parseWindow's
// error and in helpText, so a new page has to be added in all three places.
constexpr std::array<PageName, 5> kPageNames = {{{"autosplit", Page::AutoSplit},
                                                 {"automerge", Page::AutoMerge},
                                                 {"manualsplit", Page::ManualSplit},
                                                 {"joinany", Page::JoinAny},
                                                 {"manualjoin", Page::ManualJoin}}};

struct CommandName {
    const char *name;
    CommandKind kind;
};
// Compared with argument 1 only, case included: "Split" is no command and would be taken as a file
// to open in the window. A new entry also needs its case in both switches of parseCommand.
constexpr std::array<CommandName, 4> kCommandNames = {{{"split", CommandKind::Split},
                                                       {"merge", CommandKind::Merge},
                                                       {"join", CommandKind::Join},
                                                       {"verify", CommandKind::Verify}}};

// The toolkit's own options, which the window's application takes out of the
// arguments itself: those that take a value, then those that do not.
constexpr std::array<const char *, 14> kToolkitValueOptions = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session", "display", "geometry", "style", "stylesheet", "name", "title"};
// An option has to be in the right list. Were "sync" among those with a value, "-sync a.txt" would
// swallow a.txt, and the window would get no file.
constexpr std::array<const char *, 5> kToolkitFlags = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// The kind has to be set here, since a fresh Invocation is a Window one and needsNoWindow goes by
// the kind alone.
Invocation usageError(const QString &error)
{
    Invocation invocation;
    invocation.kind = Invocation::Kind::UsageError;
    invocation.error = error;
    return invocation;
}

// Whether the parser found a usage error; the invocation then holds it.
std::optional<Invocation> parseFailure(QCommandLineParser &parser, const QStringList &arguments)
{
    // parse() reports failure by its result, where process() would print the error and end the
    // program itself. It skips the first argument as the program's name.
    if (parser.parse(arguments))
        return std::nullopt;
    // The parser gives unknown names without their dashes, so they are put back by length: "x" is
    // reported as '-x' and "colour" as '--colour', even if it was typed with one dash. Only the
    // first unknown option is named.
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return usageError(QStringLiteral("unrecognized option '%1%2'")
                              .arg(unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--"),
                                   unknown.first()));
    // No unknown name means another kind of error, such as an option at the end of the line
    // without its value.
    return usageError(parser.errorText());
}

// The names are aliases of one option: with {"f", "force"}, asking whether it is set answers for
// either spelling.
QCommandLineOption flag(const QStringList &names) { return QCommandLineOption(names); }
// The value's name is what makes the parser demand a value; with an empty one the option would be
// a flag. The empty text before it is the description, as the help is written by hand in helpText.
QCommandLineOption valued(const QStringList &names, const QString &value)
{
    return QCommandLineOption(names, QString(), value);
}

// A help or version request anywhere wins over everything else.
std::optional<Invocation> helpOrVersion(const QStringList &arguments)
{
    // Starts after the program's name and stops at "--", so a file really called --help can be
    // given behind that. The scan does not know which options take values: "split --into --help
    // a.bin" asks for help, not for a folder of that name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("--"))
            break;
        Invocation invocation;
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            invocation.kind = Invocation::Kind::Help;
            return invocation;
        }
        if (a == QLatin1String("--version")) {
            invocation.kind = Invocation::Kind::Version;
            return invocation;
        }
    }
    return std::nullopt;
}

// Without --page the page stays unset, which leaves the choice to whoever receives the request.
Invocation parseWindow(const QStringList &arguments)
{
    QCommandLineParser parser;
    // The toolkit's options are written with one dash. In this mode "-style" is the option
    // "style", not the letters s, t, y, l and e in a row.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption page = valued({QStringLiteral("page")}, QStringLiteral("page"));
    parser.addOption(page);
    // These are declared only so that the parser accepts them together with their values, which
    // are not read here. Undeclared, "-style Fusion" would be a usage error.
    for (const char *name : kToolkitValueOptions)
        parser.addOption(valued({QString::fromLatin1(name)}, QStringLiteral("value")));
    for (const char *name : kToolkitFlags)
        parser.addOption(flag({QString::fromLatin1(name)}));
    if (auto failure = parseFailure(parser, arguments))
        return *failure;

    Invocation invocation;
    invocation.window.files = parser.positionalArguments();
    // When --page is repeated, value() gives the last one, so "--page joinany --page automerge"
    // asks for automerge.
    if (parser.isSet(page)) {
        const QString name = parser.value(page);
        for (const PageName &p : kPageNames)
            if (name == QLatin1String(p.name))
                invocation.window.page = p.page;
        // The search sets the page only on a match, so a page still unset here means that the name
        // is unknown.
        if (!invocation.window.page)
            return usageError(QStringLiteral("unknown page '%1' (the pages are autosplit, automerge, manualsplit, "
                                             "joinany and manualjoin)")
                                  .arg(name));
    }
    return invocation;
}

// Expects the command's name as argument 1, which parseArguments has matched. Parsing comes first,
// then copying, then the checks on how options and files go together.
Invocation parseCommand(CommandKind kind, const QStringList &arguments)
{
    QCommandLineParser parser;
    // A word after one dash is a long option here too: "-force" means --force, while "-fo" is an
    // unknown option and not -f followed by -o.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption size = valued({QStringLiteral("size")}, QStringLiteral("N[B|KB|MB]"));
    const QCommandLineOption parts = valued({QStringLiteral("parts")}, QStringLiteral("N"));
    const QCommandLineOption lines = flag({QStringLiteral("lines")});
    const QCommandLineOption records = flag({QStringLiteral("records")});
    const QCommandLineOption header = flag({QStringLiteral("header")});
    const QCommandLineOption checksum = flag({QStringLiteral("checksum")});
    const QCommandLineOption joinScripts = flag({QStringLiteral("join-scripts")});
    const QCommandLineOption into = valued({QStringLiteral("into")}, QStringLiteral("DIR"));
    const QCommandLineOption output = valued({QStringLiteral("o"), QStringLiteral("output")}, QStringLiteral("FILE"));
    const QCommandLineOption force = flag({QStringLiteral("f"), QStringLiteral("force")});
    // Only the options of this command are declared, so one that belongs to another is refused as
    // unrecognized: "merge --size 5MB a" fails, and verify accepts no option besides the help and
    // version requests found earlier.
    switch (kind) {
    case CommandKind::Split:
        parser.addOptions({size, parts, lines, records, header, checksum, joinScripts, into, force});
        break;
    case CommandKind::Merge:
    case CommandKind::Join:
        parser.addOptions({output, force});
        break;
    case CommandKind::Verify:
        break;
    }
    if (auto failure = parseFailure(parser, arguments))
        return *failure;

    Invocation invocation;
    invocation.kind = Invocation::Kind::Command;
    CommandRequest &command = invocation.command;
    command.kind = kind;
    // The parser counts the command's name as a positional argument: "merge -f a_part_1.bin"
    // yields "merge" and "a_part_1.bin", and one file is left.
    command.files = parser.positionalArguments().mid(1); // after the command's name
    // Keeps an option that was not given apart from one given with an empty value, which the
    // checks below depend on.
    const auto valueOf = [&parser](const QCommandLineOption &option) -> std::optional<QString> {
        if (!parser.isSet(option))
            return std::nullopt;
        return parser.value(option);
    };
    // Follows the groups of the switch above, because Qt prints a warning when asked about an
    // option that was not declared. An option added there has to be copied here as well.
    if (kind == CommandKind::Split) {
        command.size = valueOf(size);
        command.parts = valueOf(parts);
        command.lines = parser.isSet(lines);
        command.records = parser.isSet(records);
        command.header = parser.isSet(header);
        command.checksum = parser.isSet(checksum);
        command.joinScripts = parser.isSet(joinScripts);
        command.into = valueOf(into);
        command.force = parser.isSet(force);
    } else if (kind != CommandKind::Verify) {
        command.output = valueOf(output);
        command.force = parser.isSet(force);
    }

    const qsizetype files = command.files.size();
    // The first check that fails decides the message: "split --header a.txt" is told about --size
    // and --parts, not about --lines.
    switch (kind) {
    case CommandKind::Split:
        // Equal means both given or both absent, so this one test refuses "--size 5MB --parts 3"
        // as well as a split with neither.
        if (command.size.has_value() == command.parts.has_value())
            return usageError(QStringLiteral("split needs either --size or --parts"));
        if (command.header && !command.lines && !command.records)
            return usageError(QStringLiteral("--header needs --lines or --records"));
        if (command.header && command.joinScripts)
            return usageError(QStringLiteral("--header and --join-scripts do not go together: the scripts would "
                                             "keep the first line in every part"));
        if (files != 1)
            return usageError(QStringLiteral("split needs one FILE"));
        break;
    case CommandKind::Merge:
        if (files != 1)
            return usageError(QStringLiteral("merge needs one FIRST_PART"));
        break;
    case CommandKind::Join:
        // Merge may leave the output unset, join may not. A single source is enough for a join,
        // and the sources keep the order they were given in.
        if (!command.output)
            return usageError(QStringLiteral("join needs --output FILE"));
        if (files == 0)
            return usageError(QStringLiteral("join needs the SOURCE files"));
        break;
    case CommandKind::Verify:
        if (files != 1)
            return usageError(QStringLiteral("verify needs one checksum FILE"));
        break;
    }
    return invocation;
}

} // namespace

Invocation parseArguments(const QStringList &arguments)
{
    if (auto invocation = helpOrVersion(arguments))
        return *invocation;
    // The command has to come directly after the program's name: in "--page joinany split" the
    // last word is a file for the window. A file called split can be opened as "./split". The size
    // test keeps at(1) within the list when the program is started bare.
    if (arguments.size() > 1)
        for (const CommandName &c : kCommandNames)
            if (arguments.at(1) == QLatin1String(c.name))
                return parseCommand(c.kind, arguments);
    return parseWindow(arguments);
}

// The neighbouring literals are joined at compile time, so CORVANE_VERSION has to be defined as a
// quoted string, not as a bare number.
QString versionText() { return QStringLiteral("corvane " CORVANE_VERSION "\n"); }

// Has no line break of its own, unlike the help and version texts; the writer adds it.
QString usageHint() { return QStringLiteral("Try 'corvane --help' for more information."); }

// Kept by hand and not built from the options declared above, so a change to an option or to a
// rule in parseCommand has to be repeated here.
QString helpText()
{
    return QStringLiteral(
        "Usage: corvane [--page PAGE] [FILE...]\n"
        "  or:  corvane split (--size N[B|KB|MB] | --parts N) [--lines | --records] [--header]\n"
        "                     [--checksum] [--join-scripts] [--into DIR] [--force] FILE\n"
        "  or:  corvane merge [--output FILE] [--force] FIRST_PART\n"
        "  or:  corvane join --output FILE [--force] SOURCE...\n"
        "  or:  corvane verify FILE.sha256\n"
        "\n"
        "Without a command, open the window. A part file (NAME_part_K.EXT) opens the\n"
        "Auto Merge page with its set found from part 1; several parts of one set do\n"
        "the same; other files open on the auto-split page (one file) or the Join\n"
        "(Any Files) page (several, in the order given).\n"
        "  --page PAGE      open this page: autosplit, automerge, manualsplit, joinany\n"
        "                   or manualjoin; files given open there as its Open File would\n"
        "\n"
        "Commands, without a window:\n"
        "  split            cut FILE into parts named FILE_part_1.EXT, FILE_part_2.EXT, ...\n"
        "    --size N[B|KB|MB]  parts of N bytes, kilobytes (1024) or megabytes (1048576)\n"
        "    --parts N      N parts of about equal size: by bytes, the file's size\n"
        "                   divided by N, rounded up; with --lines, cut at the line\n"
        "                   ends nearest to each Nth\n"
        "    --lines        every part holds whole lines (a line longer than the size\n"
        "                   is cut at it, as split -C does); a FILE named .csv or .tsv\n"
        "                   is cut by records, as with --records\n"
        "    --records      every part holds whole CSV/TSV records: a line break in a\n"
        "                   quoted field ends none, a longer record gets a part alone\n"
        "    --header       parts 2 and on begin with the file's first line, counted in\n"
        "                   their size (with --lines or --records)\n"
        "    --checksum     also write FILE.sha256, which sha256sum -c reads\n"
        "    --join-scripts also write FILE.join.sh and FILE.join.cmd, with which\n"
        "                   someone without Corvane checks and joins the parts\n"
        "    --into DIR     write the parts into DIR instead of beside FILE\n"
        "  merge            join the set that FIRST_PART begins back into its file,\n"
        "                   checked against the set's checksum file when it has one\n"
        "    -o, --output FILE  write the merged file here instead of beside the parts\n"
        "  join             join the SOURCE files, in the order given, into FILE\n"
        "    -o, --output FILE  the file to write\n"
        "  verify           check each part of a set and the whole file against the\n"
        "                   set's checksum file, without joining\n"
        "  -f, --force      answer Yes where the window would ask (replace an existing\n"
        "                   file, sizes that disagree, a set that looks mixed, too\n"
        "                   little free space, parts of a size the target's file\n"
        "                   system takes instead)\n"
        "\n"
        "  -h, --help       show this help and exit\n"
        "      --version    show the version and exit\n"
        "\n"
        "Messages go to standard error; split lists the parts it wrote on standard\n"
        "output. Ctrl+C stops a split after the current part (again: at once, the\n"
        "unfinished part removed) and a join or merge at once, its unfinished file\n"
        "removed.\n"
        "Exit status: 0 on success, 1 on failure, 2 on wrong arguments, 130 when\n"
        "stopped by Ctrl+C.\n");
}

} // namespace corvane::cli
