// The bash completion: what it offers after each word, and that every option
// it offers is one the program takes for that command.
#include "cli/arguments.h"
#include "platform/system.h"
#include "support/temp_files.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Runs the completion script in a real bash and reads back what it offers. The folder is the one
// bash works in, so the files a test puts there are the ones that can be offered.
struct Completion : ::testing::Test {
    corvane::test::TempFolder dir;

    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running as well.
        if (corvane::kWindowsBuild || QStandardPaths::findExecutable("bash").isEmpty())
            GTEST_SKIP() << "bash completes on POSIX systems";
    }

    // What bash offers for the words, the last one being completed.
    QStringList offers(const QStringList &words)
    {
        // The words go into the script in single quotes, so a word must not contain one itself.
        QString array;
        for (const QString &word : words)
            array += " '" + word + "'";
        // Bash sets these variables before it calls a completion function; here the script does.
        // The index counts from 0: for "corvane" and "s" COMP_CWORD is 1, the word being
        // completed.
        const QString script = QStringLiteral("source '%1'; COMP_WORDS=(%2); COMP_CWORD=%3; _corvane; "
                                              "printf '%s\\n' \"${COMPREPLY[@]}\"")
                                   .arg(QStringLiteral(CORVANE_COMPLETION), array)
                                   .arg(words.size() - 1);
        QProcess bash;
        bash.setWorkingDirectory(dir.path());
        bash.start(QStringLiteral("bash"), {"--norc", "-c", script});
        EXPECT_TRUE(bash.waitForFinished(30000));
        EXPECT_EQ(bash.exitCode(), 0) << bash.readAllStandardError().toStdString();
        // With nothing to offer printf still prints one empty line, which is skipped so that the
        // list is empty. Sorting frees the tests from the order in which bash lists things.
        QStringList lines = QString::fromUtf8(bash.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        lines.sort();
        return lines;
    }
};

} // namespace

TEST_F(Completion, OffersCommandsPagesOptionsAndFiles)
{
    corvane::test::writeAll(dir.file("movie.avi"), "x");
    corvane::test::writeAll(dir.file("movie.avi.sha256"), "x");
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    // The first word may be a command or a file for the window, so the folder is offered beside
    // "split".
    EXPECT_EQ(offers({"corvane", "s"}), (QStringList{"split", "sub"}));
    EXPECT_EQ(offers({"corvane", "--page", "man"}), (QStringList{"manualjoin", "manualsplit"}));
    // Only a folder can follow --into, so the two files are left out.
    EXPECT_EQ(offers({"corvane", "split", "--into", ""}), QStringList{"sub"});
    // Verify offers checksum files, and folders because one may lie inside them.
    EXPECT_EQ(offers({"corvane", "verify", ""}), (QStringList{"movie.avi.sha256", "sub"}));
    EXPECT_EQ(offers({"corvane", "merge", "mo"}), (QStringList{"movie.avi", "movie.avi.sha256"}));
    EXPECT_EQ(offers({"corvane", "join", "--f"}), QStringList{"--force"});
}

TEST_F(Completion, EveryOptionOfferedIsOneTheProgramTakes)
{
    using Kind = corvane::cli::Invocation::Kind;
    // The empty string stands for the window's arguments, with no command.
    for (const QString command : {"", "split", "merge", "join", "verify"}) {
        QStringList words = {"corvane"};
        if (!command.isEmpty())
            words << command;
        const QStringList options = offers(words + QStringList{"-"});
        // Without this an empty list would pass, as the loop below would check nothing.
        EXPECT_FALSE(options.isEmpty()) << command.toStdString();
        for (const QString &option : options) {
            SCOPED_TRACE((command + " " + option).toStdString());
            QStringList arguments = words + QStringList{option};
            // These options take a value; without one the parser would stop at the missing value.
            // The value need not make sense for --size and --parts, as the parser keeps their
            // text.
            if (option == "--size" || option == "--parts" || option == "--page")
                arguments << "autosplit";
            else if (option == "--into" || option == "--output")
                arguments << "x";
            const corvane::cli::Invocation invocation = corvane::cli::parseArguments(arguments);
            // Other usage errors are expected, since no file is given: "split --size autosplit"
            // still lacks its FILE. The test fails only for an option that the parser does not
            // know.
            EXPECT_FALSE(invocation.kind == Kind::UsageError && invocation.error.contains("unrecognized"))
                << invocation.error.toStdString();
        }
    }
}
