// Names as the console shows them: quoted as coreutils' ls quotes them for a
// terminal, and messages that carry them made harmless.
#include "cli/consolenames.h"
#include "cli/shellquote.h"
#include "platform/system.h"

#include <gtest/gtest.h>

using corvane::cli::ConsoleNames;
using corvane::cli::shellQuoted;

TEST(ShellQuoted, QuotesAsLsDoesForATerminal)
{
    // Each expectation is what `ls --quoting-style=shell-escape` shows in a
    // UTF-8 locale.
    const struct {
        QByteArray name;
        QByteArray shown;
    } cases[] = {
        {"plain", "plain"},
        {"a-b.c_d%+,:@", "a-b.c_d%+,:@"},
        {"-a", "-a"},
        {"a~", "a~"},
        {"a#", "a#"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"a b", "'a b'"},
        {"~a", "'~a'"},
        {"#a", "'#a'"},
        {"a$b", "'a$b'"},
        {"a*", "'a*'"},
        {"a\"b", "'a\"b'"},
        {"a'b", "\"a'b\""},
        {"a'b c", "\"a'b c\""},
        {"a'b$", "'a'\\''b$'"},
        {"a'b=", "'a'\\''b='"},
        {"a\nb", "'a'$'\\n''b'"},
        {"a\tb", "'a'$'\\t''b'"},
        {"\r", "''$'\\r'"},
        {"\x1b[31m", "''$'\\033''[31m'"},
        {"\x7f", "''$'\\177'"},
        {"\a\b\f\v", "''$'\\a\\b\\f\\v'"},
        {"\xff\xfe", "''$'\\377\\376'"},
        {"\xc0", "''$'\\300'"},
        // A control character of the second range (CSI, U+009B).
        {"\xc2\x9b", "''$'\\302\\233'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(shellQuoted(c.name), c.shown);
    }
    // Where it separates folders, the backslash stays bare.
    EXPECT_EQ(shellQuoted("a\\b"), corvane::kWindowsBuild ? QByteArray("a\\b") : QByteArray("'a\\b'"));
}

TEST(ConsoleNames, KnownNamesAreQuotedWhereTheMessageNamesThem)
{
    ConsoleNames names;
    names.add(QStringLiteral("/tmp/my file.bin"));
    names.add(QStringLiteral("/tmp/plain.bin"));
    // In double quotes, on a line of their own, and after ": " at a line's end.
    EXPECT_EQ(names.consoleText(QStringLiteral("Cannot open file \"/tmp/my file.bin\". No such file or directory")),
              "Cannot open file '/tmp/my file.bin'. No such file or directory");
    EXPECT_EQ(names.consoleText(QStringLiteral("Target File Created: /tmp/my file.bin")),
              "Target File Created: '/tmp/my file.bin'");
    EXPECT_EQ(names.consoleText(QStringLiteral("Exists: \r\n\r\n/tmp/my file.bin\r\n\r\nReplace?\r\n")),
              "Exists: \n\n'/tmp/my file.bin'\n\nReplace?\n");
    EXPECT_EQ(names.consoleText(QStringLiteral("\"/tmp/plain.bin\" and \"/tmp/my file.bin\"")),
              "/tmp/plain.bin and '/tmp/my file.bin'");
    // Not a name where it only begins a longer word.
    EXPECT_EQ(names.consoleText(QStringLiteral("Created: /tmp/my file.bin.sha256")),
              "Created: /tmp/my file.bin.sha256");
    // Other quoted words stay as the message has them.
    EXPECT_EQ(names.consoleText(QStringLiteral("If you click \"Yes\", ...")), "If you click \"Yes\", ...");
}

TEST(ConsoleNames, NoNameOrMessageCanDriveTheTerminal)
{
    ConsoleNames names;
    const QString hostile = QStringLiteral("/tmp/a\nb\x1b]0;title\a.bin");
    names.add(hostile);
    EXPECT_EQ(names.consoleText("Cannot open file \"" + hostile + "\". Gone"),
              "Cannot open file '/tmp/a'$'\\n''b'$'\\033'']0;title'$'\\a''.bin'. Gone");
    // Control characters of a name the console does not know turn harmless.
    const QByteArray unknown = names.consoleText(QStringLiteral("\"/x\x1b[2J\x9b\"\tend"));
    EXPECT_EQ(unknown, "\"/x?[2J?\"?end");

    // A name from the command line is shown by its own bytes, which are not
    // UTF-8 here, not by the text they were read as.
    const QString read = QString::fromUtf8("/tmp/caf\xe9.bin");
    names.addArgument(read, "/tmp/caf\xe9.bin");
    EXPECT_EQ(names.consoleText("Cannot use the name \"" + read + "\"."),
              "Cannot use the name '/tmp/caf'$'\\351''.bin'.");
}
