// File names in the commands' messages and lists: quoted for the shell, no
// control character reaching the terminal, and names whose bytes are not
// UTF-8 shown by those bytes.
#include "program_fixture.h"
#include "platform/system.h"
#include "support/special_files.h"

#include <QDir>

namespace {

using Names = corvane::test::ProgramTest;

} // namespace

TEST_F(Names, ANameWithControlCharactersCannotDriveTheTerminal)
{
    if (corvane::kWindowsBuild)
        GTEST_SKIP() << "Windows names hold no control characters";
    const QString name = QStringLiteral("a\nb\x1b[2J.bin");
    dir.write(name, "xy");
    // The output folder is missing: the first part cannot be created.
    const corvane::test::ProgramResult r = run({"split", "--size", "1", "--into", "gone", name});
    EXPECT_EQ(r.exitCode, 1);
    const QByteArray part = "'" + dir.file("gone/a").toUtf8() + "'$'\\n''b'$'\\033''[2J.bin_part_1.bin'";
    EXPECT_EQ(r.out, part + '\n') << r.out.toStdString();
    EXPECT_TRUE(r.err.startsWith("corvane: Cannot create file " + part + ". ")) << r.err.toStdString();
    for (const QByteArray &stream : {r.out, r.err}) {
        EXPECT_FALSE(stream.contains('\x1b'));
        EXPECT_EQ(stream.count('\n'), 1) << "one line";
    }
}

TEST_F(Names, ANameThatIsNotUtf8IsRefusedAndShownByItsBytes)
{
    const QString made = corvane::test::makeFileNamedByBytes(dir.path(), "caf\xe9.bin", "x");
    if (made.isEmpty())
        GTEST_SKIP() << "names are text on this system";
    // The shell hands the name's own bytes to the program.
    const corvane::test::ProgramResult r = corvane::test::runProgram(
        QStringLiteral("sh"), {"-c", "exec \"$0\" split --size 1 \"$(printf 'caf\\351.bin')\"", program()},
        dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith("corvane: Corvane cannot use the name '" + dir.path().toUtf8()
                                 + "caf'$'\\351''.bin': the name holds bytes that are not valid UTF-8"))
        << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    corvane::test::removeContentsByBytes(dir.path());
}
