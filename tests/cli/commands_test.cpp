// The commands from a shell with no display: what they write, what they
// refuse, what they say and their exit status.
#include "program_fixture.h"
#include "platform/system.h"
#include "platform/volume.h"
#include "support/special_files.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using corvane::test::ProgramResult;
using corvane::test::ProgramTest;
using corvane::test::readAll;

namespace {

using Commands = ProgramTest;

// Builds the expected standard output of a split: one path per line in UTF-8, with a line end
// after the last one too.
QByteArray lines(std::initializer_list<QString> items)
{
    QByteArray text;
    for (const QString &item : items)
        text += item.toUtf8() + '\n';
    return text;
}

} // namespace

TEST_F(Commands, HelpVersionAndUsageErrorsNeedNoDisplay)
{
    ProgramResult r = run({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.err.isEmpty());
    for (const char *word : {"corvane split", "corvane merge", "corvane join", "corvane verify", "--size",
                             "--parts", "--lines", "--records", "--header", "--checksum", "--join-scripts", "--into",
                             "--output", "--force", "--page", "--version"})
        EXPECT_TRUE(r.out.contains(word)) << word;

    r = run({"--version"});
    EXPECT_EQ(r.exitCode, 0);
    // The three literals are joined at compile time, so CORVANE_VERSION has to be defined as a
    // quoted string.
    EXPECT_EQ(r.out, "corvane " CORVANE_VERSION "\n");

    r = run({"--bogus"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.isEmpty());
    // The whole of standard error is compared: one line for the reason and one for the hint, with
    // standard output left empty so that a script reading it gets nothing.
    EXPECT_EQ(r.err, "corvane: unrecognized option '--bogus'\nTry 'corvane --help' for more information.\n");

    // The file a.bin is not written in this test. Exit status 2 therefore also shows that a bad
    // size or count is refused before the file is looked for, as a missing file gives status 1.
    for (const QStringList &usage : {QStringList{"split", "a.bin"}, QStringList{"--page", "nowhere", "a.bin"},
                                     QStringList{"split", "--size", "abc", "a.bin"},
                                     QStringList{"split", "--size", "0", "a.bin"},
                                     QStringList{"split", "--size", "2048MB", "a.bin"},
                                     QStringList{"split", "--parts", "0", "a.bin"}}) {
        SCOPED_TRACE(usage.join(' ').toStdString());
        r = run(usage);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.startsWith("corvane: ")) << r.err.toStdString();
    }
    // A size that is no number is reported in one line, without the hint that follows an
    // unrecognized option.
    EXPECT_EQ(run({"split", "--size", "abc", "a.bin"}).err, "corvane: 'abc' is not a valid integer value.\n");
}

TEST_F(Commands, SplitListsItsPartsAndMergeJoinsThemBack)
{
    // The shift binds before the "|", so this is 1048576 + 123 = 1048699 bytes: four parts of
    // 256KB (262144 bytes) and a fifth of 123.
    const QByteArray bytes = corvane::test::patternBytes(1 << 20 | 123);
    const QString source = dir.write("movie.avi", bytes);
    ProgramResult r = run({"split", "--size", "256KB", "movie.avi"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    // A part is named after the whole file name, "_part_", its number from 1 and the extension
    // once more. The program prints native separators, so the expected paths are converted as
    // well.
    QStringList parts;
    for (int k = 1; k <= 5; ++k)
        parts << QDir::toNativeSeparators(dir.file(QStringLiteral("movie.avi_part_%1.avi").arg(k)));
    EXPECT_EQ(r.out, lines({parts[0], parts[1], parts[2], parts[3], parts[4]}));
    QByteArray joined;
    for (const QString &part : parts)
        joined += readAll(part);
    // Size and order are checked together: the parts in the order of their numbers give back the
    // source.
    EXPECT_EQ(joined, bytes);
    EXPECT_EQ(readAll(parts[4]).size(), 123);

    // Merge does not create the target's folder. The same command succeeds once the folder has
    // been made, so nothing else was wrong with it.
    r = run({"merge", "-o", "back/movie.avi", "movie.avi_part_1.avi"});
    EXPECT_EQ(r.exitCode, 1) << "no folder back/ yet";
    ASSERT_TRUE(QDir(dir.path()).mkdir("back"));
    r = run({"merge", "-o", "back/movie.avi", "movie.avi_part_1.avi"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(readAll(dir.file("back/movie.avi")), bytes);
    // The merge's closing message goes to standard error, as the pages' messages do here, and it
    // is the only text there.
    EXPECT_EQ(r.err,
              "corvane: Target File Created: " + QDir::toNativeSeparators(dir.file("back/movie.avi")).toUtf8() + '\n');
}

TEST_F(Commands, SplitByPartsCountIntoAnotherFolder)
{
    // Ten bytes in three parts: the part size is rounded up to 4, which gives 4, 4 and 2 bytes.
    // The source has no extension, so the names end with the number.
    dir.write("data", "0123456789");
    ASSERT_TRUE(QDir(dir.path()).mkdir("out"));
    const ProgramResult r = run({"split", "--parts", "3", "--into", "out", "data"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(readAll(dir.file("out/data_part_1")), "0123");
    EXPECT_EQ(readAll(dir.file("out/data_part_2")), "4567");
    EXPECT_EQ(readAll(dir.file("out/data_part_3")), "89");
    // Rounding up must not leave a further empty part behind, and with --into nothing is written
    // beside the source.
    EXPECT_FALSE(QFileInfo::exists(dir.file("out/data_part_4")));
    EXPECT_FALSE(QFileInfo::exists(dir.file("data_part_1")));
}

// The parts each way to cut gives, as the page's boxes give them.
TEST_F(Commands, SplitCutsAtLinesAndRecordsAsAsked)
{
    // The lines are 3, 4, 5, 9 and 1 bytes long, 22 in all. At 6 bytes no two of the first three
    // fit together (3 + 4 = 7, 4 + 5 = 9). In two parts the even share would be 11, and the first
    // part takes 12 to keep "efgh" and its line end whole.
    const QByteArray text = "ab\ncd\r\nefgh\nijklmnop\nq";
    // The records are 8, 14, 4 and 19 bytes long. At 12 bytes the second and the fourth are too
    // large, hence "parts 2 and 4". At 24 bytes with the first line repeated, 8 + 14 = 22 fits, 8
    // + 4 = 12 has no room for 19 more, and 8 + 19 = 27 is over, hence "part 3".
    const QByteArray table = "id,note\n1,\"two\nlines\"\n2,x\n3,\"a \"\"long\"\" one\"\n";
    const struct {
        const char *name;
        QByteArray bytes;
        QStringList options;
        // The complete content of the parts in order, with the repeated first line where --header
        // is given.
        QList<QByteArray> parts;
        const char *said; // on standard error, "" for nothing
    } cases[] = {
        // As split -C 6 cuts: CR LF together, the long line cut at the size.
        {"log.txt", text, {"--size", "6B", "--lines"}, {"ab\n", "cd\r\n", "efgh\n", "ijklmn", "op\nq"}, ""},
        {"log.txt", text, {"--parts", "2", "--lines"}, {"ab\ncd\r\nefgh\n", "ijklmnop\nq"}, ""},
        // The first line counted in the size; as split -C cuts, a rest of
        // exactly the size ("nop\nq") is still cut after its last line end.
        {"log.txt", text, {"--size", "8B", "--lines", "--header"},
         {"ab\ncd\r\n", "ab\nefgh\n", "ab\nijklm", "ab\nnop\n", "ab\nq"}, ""},
        // A file named .csv is cut by records: the quoted line break ends
        // none, and the record larger than the size gets a part alone.
        {"t.csv", table, {"--size", "12B", "--lines"},
         {"id,note\n", "1,\"two\nlines\"\n", "2,x\n", "3,\"a \"\"long\"\" one\"\n"},
         "2 parts are larger than the size: they hold one record each (parts 2 and 4)."},
        {"t.txt", table, {"--size", "24B", "--records", "--header"},
         {"id,note\n1,\"two\nlines\"\n", "id,note\n2,x\n", "id,note\n3,\"a \"\"long\"\" one\"\n"},
         "1 part is larger than the size: it holds one record (part 3)."},
        {"t.txt", table, {"--size", "12B", "--lines"},
         {"id,note\n", "1,\"two\n", "lines\"\n2,x\n", "3,\"a \"\"long\"", "\" one\"\n"}, ""},
        {"open.csv", "a\n\"b\nc\n", {"--size", "2B", "--lines"}, {"a\n", "\"b\nc\n"},
         "A quote in the record that begins at byte 2 is never closed"},
    };
    // In the last row the quote opens right after the two bytes of "a\n", at offset 2 counted from
    // 0. As it is never closed, the rest of the file is one record, which goes whole into the
    // second part although the size is 2.
    for (const auto &c : cases) {
        SCOPED_TRACE((c.name + QStringLiteral(" ") + c.options.join(' ')).toStdString());
        // Each row gets a folder of its own. Several rows use the same file name, and parts left
        // by an earlier row would be collected by the loop below.
        corvane::test::TempFolder folder;
        folder.write(c.name, c.bytes);
        // The fixture's run() is not used because the program has to work in this row's folder.
        const ProgramResult r = corvane::test::runProgram(program(), QStringList{"split"} + c.options + QStringList{c.name},
                                                            folder.path());
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // An empty text means that standard error must be empty, not that it goes unchecked.
        if (*c.said)
            EXPECT_TRUE(r.err.contains(c.said)) << r.err.toStdString();
        else
            EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        // The file names in the table have an extension, which the pattern below relies on when it
        // puts a dot before it.
        const QString extension = QFileInfo(c.name).suffix();
        QList<QByteArray> written;
        // Collecting stops at the first number with no file. A part too many or too few then shows
        // as a list of another length, along with any wrong content.
        for (int k = 1; QFileInfo::exists(folder.file(QStringLiteral("%1_part_%2.%3").arg(c.name).arg(k).arg(extension)));
             ++k)
            written << readAll(folder.file(QStringLiteral("%1_part_%2.%3").arg(c.name).arg(k).arg(extension)));
        EXPECT_EQ(written, c.parts);
    }
}

// A set split with its first line in every part merges back into the file
// that was split; its checksum file confirms it.
TEST_F(Commands, MergeKeepsARepeatedFirstLineOnce)
{
    // Each record has a line break inside its quotes, a plain "\n" where the records end in
    // "\r\n". Row 13, for example, is 13,"item, then 91",0 on the next line. Cutting at every line
    // break would split records.
    QByteArray table = "id,name,price\r\n";
    for (int row = 0; row < 500; ++row)
        table += QByteArray::number(row) + ",\"item\n" + QByteArray::number(row * 7) + "\"," + QByteArray::number(row % 13)
            + "\r\n";
    table.chop(2); // no line end after the last record
    dir.write("prices.csv", table);
    ProgramResult r = run({"split", "--size", "1KB", "--lines", "--header", "--checksum", "prices.csv"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The test needs a split of several parts, or the repeated first line would hardly be tried.
    ASSERT_GT(r.out.count('\n'), 5);
    EXPECT_TRUE(readAll(dir.file("prices.csv_part_3.csv")).startsWith("id,name,price\r\n"));

    // The merge writes to prices.csv. Were the source still there, the command would ask whether
    // to replace it, answer No and fail.
    QFile::rename(dir.file("prices.csv"), dir.file("original.csv"));
    r = run({"merge", "prices.csv_part_1.csv"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The repeated lines are dropped from the parts after the first, and the missing line end
    // after the last record is not made up.
    EXPECT_EQ(readAll(dir.file("prices.csv")), table);
    EXPECT_FALSE(r.err.contains("Keep this line")) << "the question is answered, not shown: " << r.err.toStdString();
    // The checksums hold for the parts as they lie on disk, repeated line included, and for the
    // merged file without the repeats.
    r = run({"verify", "prices.csv.sha256"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();

    // A changed byte after the repeated line is still found.
    QByteArray part = readAll(dir.file("prices.csv_part_2.csv"));
    // The first line takes 15 bytes with its CR LF, so index 20 lies in the part's own data.
    // Flipping one bit keeps the size, which leaves the checksum as the way to notice the change.
    part[20] = char(part[20] ^ 1);
    corvane::test::writeAll(dir.file("prices.csv_part_2.csv"), part);
    r = run({"verify", "prices.csv.sha256"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Part 2 of")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("SHA-256 checksum differs")) << r.err.toStdString();
}

TEST_F(Commands, APartCountOutsideTheLimitsIsRefused)
{
    dir.write("a.txt", "a\nb\n");
    // 2147483648 is one above the largest count allowed, and "-1" is taken as the value of
    // --parts, not as an option of its own. All four get the same message, with the text as it was
    // typed.
    for (const char *count : {"0", "-1", "2147483648", "two"}) {
        SCOPED_TRACE(count);
        const ProgramResult r = run({"split", "--parts", count, "--lines", "a.txt"});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err, QStringLiteral("corvane: '%1' is not a number of parts: give a whole number from 1 to "
                                        "2147483647.\n")
                             .arg(count)
                             .toUtf8());
    }
    // A refused count must not leave a first part behind.
    EXPECT_FALSE(QFileInfo::exists(dir.file("a.txt_part_1.txt")));
}

TEST_F(Commands, TheChecksumFileIsOneThatSha256sumAccepts)
{
    // An independent program reads the checksum file here, so a mistake that the split and verify
    // commands had in common would still be found.
    const QString sha256sum = QStandardPaths::findExecutable("sha256sum");
    if (sha256sum.isEmpty())
        GTEST_SKIP() << "no sha256sum on this system";
    // The space in the name has to come through the checksum file's format. The size is an exact
    // multiple of the part size, 3 x 100000, and the split then ends with an empty fourth part.
    dir.write("disk image.img", corvane::test::patternBytes(300000));
    const ProgramResult r = run({"split", "--size", "100000B", "--checksum", "disk image.img"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // It runs in the folder of the parts because sha256sum looks up the names in the file from
    // where it is started.
    const ProgramResult check =
        corvane::test::runProgram(sha256sum, {"-c", "disk image.img.sha256"}, dir.path());
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    EXPECT_EQ(check.out.count("OK\n"), 5) << "four parts (the last one empty) and the whole file";
}

TEST_F(Commands, VerifyNamesEachPartThatDiffers)
{
    // 40000 bytes at 10000 each give four full parts and an empty fifth, which is why the messages
    // below say "of 5".
    dir.write("a.bin", corvane::test::patternBytes(40000));
    ASSERT_EQ(run({"split", "--size", "10000", "--checksum", "a.bin"}).exitCode, 0);
    ProgramResult r = run({"verify", "a.bin.sha256"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("match the checksum file")) << r.err.toStdString();

    QByteArray part = readAll(dir.file("a.bin_part_2.bin"));
    // One changed bit in the middle leaves the size as it was, so comparing sizes could not find
    // it.
    part[5000] = char(part[5000] ^ 1);
    corvane::test::writeAll(dir.file("a.bin_part_2.bin"), part);
    r = run({"verify", "a.bin.sha256"});
    EXPECT_EQ(r.exitCode, 1);
    const QByteArray second = QDir::toNativeSeparators(dir.file("a.bin_part_2.bin")).toUtf8();
    EXPECT_TRUE(r.err.contains("Part 2 of 5, " + second + ", differs")) << r.err.toStdString();
    // The parts beside the damaged one must not be blamed for it.
    EXPECT_FALSE(r.err.contains("Part 1 of")) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("Part 3 of")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("SHA-256 checksum differs")) << "the whole file too";

    // A part that is gone is named before anything is read.
    QFile::remove(dir.file("a.bin_part_3.bin"));
    // Part 2 is still damaged at this point, but the message looked for is the one about the
    // missing file.
    r = run({"verify", "a.bin.sha256"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("a.bin_part_3.bin is missing")) << r.err.toStdString();

    // A file that is no checksum file and one that does not exist are failures of the command,
    // status 1. The arguments are well formed, so status 2 does not apply.
    EXPECT_EQ(run({"verify", "a.bin"}).exitCode, 1);
    EXPECT_EQ(run({"verify", "none.sha256"}).exitCode, 1);
}

TEST_F(Commands, AnExistingFileIsReplacedOnlyWithForce)
{
    // Thirteen bytes at 5 each give three parts. The text written over the source afterwards also
    // has thirteen bytes, so its size equals what the merge would write while its content differs.
    const QString source = dir.write("notes.txt", "one two three");
    ASSERT_EQ(run({"split", "--size", "5", "notes.txt"}).exitCode, 0);
    // The merged name is the split file itself, which is still there.
    corvane::test::writeAll(source, "ONE TWO THREE");
    // The time is noted as well as the content, as a sign that the refused merge left the file
    // alone.
    const QDateTime modified = QFileInfo(source).lastModified();
    ProgramResult r = run({"merge", "notes.txt_part_1.txt"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(readAll(source), "ONE TWO THREE");
    EXPECT_EQ(QFileInfo(source).lastModified(), modified);
    const QByteArray shownSource = QDir::toNativeSeparators(source).toUtf8();
    // The question is the page's own wording, mention of a click included. The command adds the
    // answer it gave and how to give the other one.
    EXPECT_EQ(r.err, "corvane: Your Target File Already Exists: \n\n" + shownSource
                         + "\n\nIf you click \"Yes\", the current file content will be lost. Do you really want to "
                           "replace existing file?\ncorvane: Answered No. Run the command again with --force to answer "
                           "Yes.\n");

    // A file of another size is asked about first, and kept as well.
    corvane::test::writeAll(source, "a longer text than the parts hold");
    r = run({"merge", "notes.txt_part_1.txt"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(readAll(source), "a longer text than the parts hold");

    // With --force the same question is answered Yes, and the lower-case text that was split comes
    // back from the parts.
    r = run({"merge", "--force", "notes.txt_part_1.txt"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(readAll(source), "one two three");

    dir.write("a", "A");
    dir.write("b", "B");
    const QString target = dir.write("t.txt", "old");
    // The same source may be named twice. Without --force the target keeps "old"; with it the
    // target becomes "ABA", one byte from each name in the order given.
    EXPECT_EQ(run({"join", "--output", "t.txt", "a", "b", "a"}).exitCode, 1);
    EXPECT_EQ(readAll(target), "old");
    EXPECT_EQ(run({"join", "-f", "--output", "t.txt", "a", "b", "a"}).exitCode, 0);
    EXPECT_EQ(readAll(target), "ABA");
}

TEST_F(Commands, RefusalsAndFailuresInThePagesWordsExitWithOne)
{
    dir.write("a.bin", "A");
    dir.write("x.txt_part_2.txt", "x");
    const struct {
        QStringList arguments;
        // The beginning of standard error. Rows that end in a line end compare the whole first
        // line; the others stop where a path follows.
        QByteArray message;
    } cases[] = {
        {{"split", "--size", "1", "missing.bin"}, "corvane: Cannot open file "},
        {{"merge", "x.txt_part_2.txt"},
         "corvane: This file doesn't contain the substring \"_part_1\" suffix. Please, select the first part file!\n"},
        {{"merge", "none_part_1"}, "corvane: File Doesn't Exists! You must select existing file!\n"},
        {{"join", "--output", "t.bin", "a.bin"},
         "corvane: You must provide at least 2 file names to be joined. Click \"Source Files\" button to add files "
         "...\n"},
        {{"join", "--output", "noextension", "a.bin", "a.bin"},
         "corvane: Target File Extension Missing! Please, enter the extension of the target file.\n"},
        {{"join", "--output", "a.bin", "a.bin", "a.bin"},
         "corvane: One of the source files selected as target file. Please, select different target file!\n"},
        {{"join", "--output", "t.bin", "a.bin", "missing.bin"}, "corvane: Cannot open file "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // The rows share one folder, which works because they are refused or fail: a target left
        // by one of them could change what a later one says.
        const ProgramResult r = run(c.arguments);
        EXPECT_EQ(r.exitCode, 1);
        // A crash must not pass for an ordinary failure.
        EXPECT_FALSE(r.crashed);
        EXPECT_TRUE(r.err.startsWith(c.message)) << r.err.toStdString();
    }
    // Two rows name t.bin as target. In the second of them a.bin can be opened and missing.bin
    // cannot, and even so no target with just the first source may remain.
    EXPECT_FALSE(QFileInfo::exists(dir.file("t.bin")));
}

// The split's join scripts, and the checks of the output folder's volume
// before the first byte, as the page makes them: a question answered No
// without --force, the command failing with nothing written.
TEST_F(Commands, SplitWritesJoinScriptsAndChecksTheOutputFolderFirst)
{
    const QByteArray bytes = corvane::test::patternBytes(2500);
    dir.write("movie.avi", bytes);
    ASSERT_TRUE(QDir(dir.path()).mkdir("out"));
    ProgramResult r = run({"split", "--size", "1000B", "--checksum", "--join-scripts", "--into", "out", "movie.avi"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The .cmd script is expected on any system, so that a set split on one can be joined on
    // another.
    EXPECT_TRUE(QFileInfo::exists(dir.file("out/movie.avi.join.cmd")));
    // dash is a plain POSIX shell, so a script that depended on bash's extensions would fail in
    // it.
    const QString dash = QStandardPaths::findExecutable("dash");
    if (!corvane::kWindowsBuild && !dash.isEmpty()) {
        // The script is started from the folder above its own. It has to find the parts and write
        // the target by its own place, not by the current folder.
        r = corvane::test::runProgram(dash, {dir.file("out/movie.avi.join.sh")}, dir.path());
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(readAll(dir.file("out/movie.avi")), bytes);
    }

    // Declared before the disk that is mounted on it, so that it is destroyed after it.
    const corvane::test::TempFolder mountPoint;
    const corvane::test::SmallTmpfs disk(mountPoint.path(), 64 * 1024);
    // The checks of the join scripts have already run by now; a skip here leaves out just the ones
    // for a full volume.
    if (!disk.mounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here (it needs root on Linux)";
    // The source of 262144 bytes lies in the test's own folder, and the volume has 65536. The need
    // is known from the file's size before anything is copied.
    dir.write("large.bin", corvane::test::patternBytes(256 * 1024));
    r = run({"split", "--size", "100000B", "--into", mountPoint.path(), "large.bin"});
    EXPECT_EQ(r.exitCode, 1);
    // An empty output and an empty folder together show that the command gave up before the first
    // part, not after the disk had filled.
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("bytes free, but 262,144 bytes are to be written there.")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Answered No. Run the command again with --force to answer Yes."));
    EXPECT_TRUE(QDir(mountPoint.path()).isEmpty());
}
