// The program's arguments: which form they take (window, command, help,
// version, usage error) and what each command is given.
#include "cli/arguments.h"

#include <gtest/gtest.h>

using corvane::cli::CommandKind;
using corvane::cli::Invocation;
using corvane::cli::Page;
using corvane::cli::parseArguments;

namespace {

// The cases list just what a user types after the program's name. The name is put in front here
// because parseArguments takes the whole list and keeps its first entry out of the files. The list
// is passed by value, so the caller's row is left as it was and can still be printed.
Invocation parse(QStringList arguments)
{
    arguments.prepend(QStringLiteral("corvane"));
    return parseArguments(arguments);
}

} // namespace

// Help and version are looked for before anything else is judged: "--bogus --help" is Help,
// although "--bogus" alone is a usage error, and "--help" after the "x" of a split is still Help.
// After "--" the same word is a file name, so the last row opens the window.
TEST(Arguments, HelpAndVersionWinWhereverTheyStandBeforeADoubleDash)
{
    const struct {
        QStringList arguments;
        Invocation::Kind kind;
    } cases[] = {
        {{"--help"}, Invocation::Kind::Help},
        {{"-h"}, Invocation::Kind::Help},
        {{"split", "--size", "1", "x", "--help"}, Invocation::Kind::Help},
        {{"--bogus", "--help"}, Invocation::Kind::Help},
        {{"--version"}, Invocation::Kind::Version},
        {{"a.bin", "--version"}, Invocation::Kind::Version},
        {{"--", "--help"}, Invocation::Kind::Window},
    };
    for (const auto &c : cases) {
        // The rows share one EXPECT line, so the trace is what tells which of them failed.
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(parse(c.arguments).kind, c.kind);
    }
}

TEST(Arguments, WithoutACommandTheyAreTheWindowsFilesAndPage)
{
    Invocation i = parse({"a.bin", "--page", "joinany", "b.bin"});
    // The kind tells which part of the result is filled in, so it is asserted before window or
    // command is read.
    ASSERT_EQ(i.kind, Invocation::Kind::Window);
    EXPECT_EQ(i.window.page, Page::JoinAny);
    // The parentheses are needed: the preprocessor would take the comma inside the braces as one
    // between macro arguments. A list of a single name does without them.
    EXPECT_EQ(i.window.files, (QStringList{"a.bin", "b.bin"}));

    i = parse({});
    EXPECT_EQ(i.kind, Invocation::Kind::Window);
    // With no --page the page is unset and tests false, which differs from any page having been
    // chosen by default.
    EXPECT_FALSE(i.window.page);
    EXPECT_TRUE(i.window.files.isEmpty());

    // A file that is named like a command or an option follows "--".
    i = parse({"--", "split", "-x"});
    ASSERT_EQ(i.kind, Invocation::Kind::Window);
    EXPECT_EQ(i.window.files, (QStringList{"split", "-x"}));

    // The toolkit's own options are left to the toolkit.
    i = parse({"-platform", "offscreen", "-style", "fusion", "-reverse", "a.bin"});
    ASSERT_EQ(i.kind, Invocation::Kind::Window);
    // "offscreen" and "fusion" are values of the options before them and "-reverse" takes none, so
    // "a.bin" is the one word left as a file.
    EXPECT_EQ(i.window.files, QStringList{"a.bin"});

    // This shows that the five names are accepted, not which page each one gives.
    for (const char *name : {"autosplit", "automerge", "manualsplit", "joinany", "manualjoin"})
        EXPECT_TRUE(parse({"--page", name}).window.page) << name;
}

TEST(Arguments, UsageErrorsSayWhatIsWrong)
{
    const struct {
        QStringList arguments;
        // The beginning of the expected message; the parser may add more after it.
        const char *error;
    } cases[] = {
        {{"--bogus"}, "unrecognized option '--bogus'"},
        {{"a.bin", "--page", "all"}, "unknown page 'all'"},
        {{"--page"}, "Missing value after '--page'."},
        {{"split", "a.bin"}, "split needs either --size or --parts"},
        {{"split", "--size", "1", "--parts", "2", "a.bin"}, "split needs either --size or --parts"},
        {{"split", "--size", "1"}, "split needs one FILE"},
        {{"split", "--size", "1", "a", "b"}, "split needs one FILE"},
        {{"split", "--output", "x", "--size", "1", "a"}, "unrecognized option '--output'"},
        {{"split", "--checksum=yes", "--size", "1", "a"}, "Unexpected value after '--checksum'."},
        {{"split", "--header", "--size", "1", "a.csv"}, "--header needs --lines or --records"},
        {{"split", "--header", "--parts", "2", "a.csv"}, "--header needs --lines or --records"},
        {{"split", "--lines", "--header", "--join-scripts", "--size", "1", "a.csv"},
         "--header and --join-scripts do not go together"},
        {{"merge", "--lines", "a"}, "unrecognized option '--lines'"},
        {{"merge"}, "merge needs one FIRST_PART"},
        {{"merge", "--size", "1", "a"}, "unrecognized option '--size'"},
        {{"join", "a", "b"}, "join needs --output FILE"},
        {{"join", "--output", "t.bin"}, "join needs the SOURCE files"},
        {{"verify"}, "verify needs one checksum FILE"},
        {{"verify", "--force", "a.sha256"}, "unrecognized option '--force'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Invocation i = parse(c.arguments);
        // Asserted first, since the error text means something for this kind alone.
        ASSERT_EQ(i.kind, Invocation::Kind::UsageError);
        EXPECT_TRUE(i.error.startsWith(QString::fromUtf8(c.error))) << i.error.toStdString();
        // The message must stay on one line because the program prints it after "corvane: " and
        // puts its own "Try 'corvane --help'" line below it.
        EXPECT_FALSE(i.error.contains('\n'));
    }
}

TEST(Arguments, EachCommandGetsItsOptionsAndFiles)
{
    Invocation i = parse({"split", "--size", "700MB", "--checksum", "--into", "out", "movie.avi"});
    ASSERT_EQ(i.kind, Invocation::Kind::Command);
    EXPECT_EQ(i.command.kind, CommandKind::Split);
    // The size stays the text that was typed. The parser does not judge it, so a size such as
    // "abc" is refused later, when the command runs.
    EXPECT_EQ(i.command.size, QStringLiteral("700MB"));
    // Unset, as --parts was not given; split takes exactly one of --size and --parts.
    EXPECT_FALSE(i.command.parts);
    EXPECT_TRUE(i.command.checksum);
    EXPECT_EQ(i.command.into, QStringLiteral("out"));
    EXPECT_EQ(i.command.files, QStringList{"movie.avi"});

    EXPECT_FALSE(i.command.joinScripts);
    EXPECT_FALSE(i.command.force);

    // Options may also follow the file, and "-f" is the short form of --force.
    i = parse({"split", "movie.avi", "--parts", "3", "--join-scripts", "-f"});
    EXPECT_EQ(i.command.parts, QStringLiteral("3"));
    EXPECT_FALSE(i.command.checksum);
    EXPECT_TRUE(i.command.joinScripts);
    EXPECT_TRUE(i.command.force);

    // The ways to cut, each on its own.
    const struct {
        QStringList arguments;
        // The flags as typed: --lines and --records are reported apart, and --header goes with
        // either of them, whether the size or the number of parts is given.
        bool lines, records, header;
    } cuts[] = {
        {{"split", "--size", "1", "a"}, false, false, false},
        {{"split", "--size", "1", "--lines", "a"}, true, false, false},
        {{"split", "--size", "1", "--records", "a"}, false, true, false},
        {{"split", "--parts", "4", "--lines", "--header", "a"}, true, false, true},
        {{"split", "--records", "--header", "--size", "1", "a"}, false, true, true},
    };
    for (const auto &c : cuts) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        i = parse(c.arguments);
        // A row that is refused prints the parser's reason, which the kind alone would not show.
        ASSERT_EQ(i.kind, Invocation::Kind::Command) << i.error.toStdString();
        EXPECT_EQ(i.command.lines, c.lines);
        EXPECT_EQ(i.command.records, c.records);
        EXPECT_EQ(i.command.header, c.header);
    }

    i = parse({"merge", "-f", "-o", "/tmp/m.avi", "m.avi_part_1.avi"});
    ASSERT_EQ(i.kind, Invocation::Kind::Command);
    EXPECT_EQ(i.command.kind, CommandKind::Merge);
    EXPECT_TRUE(i.command.force);
    EXPECT_EQ(i.command.output, QStringLiteral("/tmp/m.avi"));
    EXPECT_EQ(i.command.files, QStringList{"m.avi_part_1.avi"});

    i = parse({"join", "--output", "t.bin", "b.bin", "a.bin", "--", "-c.bin"});
    EXPECT_EQ(i.command.kind, CommandKind::Join);
    EXPECT_FALSE(i.command.force);
    // The order typed is kept, not sorted, because it is the order in which the files are joined.
    // "-c.bin" counts as a file since it stands after "--".
    EXPECT_EQ(i.command.files, (QStringList{"b.bin", "a.bin", "-c.bin"}));

    i = parse({"verify", "m.avi.sha256"});
    EXPECT_EQ(i.command.kind, CommandKind::Verify);
    EXPECT_EQ(i.command.files, QStringList{"m.avi.sha256"});
}
