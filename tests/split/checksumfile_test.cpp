// The checksum file of a split set: the lines as sha256sum writes them, names
// with backslashes and line breaks escaped as it escapes them, read back the
// same, and checked by the real sha256sum in the file's folder.
#include "split/checksumfile.h"
#include "platform/system.h"
#include "support/error_text.h"
#include "support/temp_files.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace corvane;

namespace {

Sha256Digest digestOf(const QByteArray &bytes) { return sha256Of(bytes); }

// The digest of "abc" is spelt out so that the expected text does not come from the hashing code
// that the file text is made with.
const QString kAbc = QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

} // namespace

TEST(ChecksumFile, LinesAreDigestTwoBlanksAndNameAndReadBackTheSame)
{
    const QList<ChecksumLine> lines{{"movie.avi_part_1.avi", digestOf("abc")},
                                    {"movie.avi_part_2.avi", digestOf("")},
                                    {"movie.avi", digestOf("abc")}};
    const QByteArray text = checksumFileText(lines);
    // The second line carries the digest of no bytes at all: an empty part gets a line like the
    // others.
    EXPECT_EQ(text, (kAbc + "  movie.avi_part_1.avi\n"
                     "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855  movie.avi_part_2.avi\n"
                     + kAbc + "  movie.avi\n")
                        .toUtf8());
    EXPECT_EQ(parseChecksumFile(text), lines);
    EXPECT_EQ(checksumFilePath("/v/movie.avi"), "/v/movie.avi.sha256");
}

TEST(ChecksumFile, NamesWithBackslashesOrLineBreaksAreEscapedAsSha256sumDoes)
{
    // A backslash before the digest marks a line whose name is escaped. The last name needs no
    // escape, so its line has no mark; its quotes and double blank stay as they are, and the
    // reader must not take that inner double blank for the separator.
    const struct {
        QString name;
        QByteArray line;
    } cases[] = {
        {"back\\slash.bin", "\\" + kAbc.toLatin1() + "  back\\\\slash.bin\n"},
        {"new\nline.bin", "\\" + kAbc.toLatin1() + "  new\\nline.bin\n"},
        {"cr\rx.bin", "\\" + kAbc.toLatin1() + "  cr\\rx.bin\n"},
        {"caf\u00e9 \"two  blanks\".bin", kAbc.toLatin1() + "  caf\xc3\xa9 \"two  blanks\".bin\n"},
    };
    for (const auto &c : cases) {
        const QList<ChecksumLine> lines{{c.name, digestOf("abc")}};
        EXPECT_EQ(checksumFileText(lines), c.line);
        EXPECT_EQ(parseChecksumFile(c.line), lines) << c.line.constData();
    }
}

TEST(ChecksumFile, ReadsWhatOtherToolsWriteAndNamesTheFirstBadLine)
{
    // Has no line end of its own, so that each use below can add the one it tests. The last line
    // of the first text gets none and must still be read.
    const QByteArray good = kAbc.toLatin1() + "  a.bin";
    // Windows line ends, blank lines, the binary mark, upper-case digits.
    const auto lines = parseChecksumFile("\r\n" + good + "\r\n\n" + kAbc.toUpper().toLatin1() + " *b.bin");
    // Parsing gives no list at all when it fails, so this has to stop the test before the result
    // is dereferenced.
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (QList<ChecksumLine>{{"a.bin", digestOf("abc")}, {"b.bin", digestOf("abc")}}));

    const QByteArray bad[] = {
        kAbc.left(63).toLatin1() + "  a.bin",          // a digit short
        "x" + kAbc.mid(1).toLatin1() + "  a.bin",       // not hexadecimal
        kAbc.toLatin1() + " a.bin",                     // one blank
        kAbc.toLatin1() + "  ",                         // no name
        "\\" + kAbc.toLatin1() + "  a\\tb",              // an escape sha256sum does not write
        "\\" + kAbc.toLatin1() + "  a\\",                // a backslash at the end
        "MD5 (a.bin) = 900150983cd24fb0d6963f7d28e17f72", // another format
    };
    for (const QByteArray &line : bad) {
        int badLine = 0;
        EXPECT_FALSE(parseChecksumFile(good + "\n\n" + line + "\n" + good, &badLine)) << line.constData();
        // Blank lines are skipped but counted: the good line is 1, the blank one 2 and the bad one
        // 3. The good line after it must not rescue the text, as one bad line refuses the whole
        // file.
        EXPECT_EQ(badLine, 3) << line.constData();
    }
}

TEST(ChecksumFile, WrittenReadAndMalformedFilesAreNamed)
{
    test::TempFolder dir;
    const QList<ChecksumLine> lines{{"x_part_1", digestOf("abc")}, {"x", digestOf("abc")}};
    const QString path = dir.file("x.sha256");
    writeChecksumFile(path, lines);
    EXPECT_EQ(readChecksumFile(path), lines);
    test::writeAll(path, "not a checksum\n");
    EXPECT_EQ(test::errorOf([&] { readChecksumFile(path); }), malformedChecksumFileMessage(path, 1));
    EXPECT_TRUE(test::errorOf([&] { readChecksumFile(dir.file("none.sha256")); }).startsWith("Cannot open file"));
}

TEST(ChecksumFile, PassesSha256sumInItsFolder)
{
    const QString sha256sum = QStandardPaths::findExecutable(QStringLiteral("sha256sum"));
    if (kWindowsBuild || sha256sum.isEmpty())
        GTEST_SKIP() << "no sha256sum here";
    test::TempFolder dir;
    QList<ChecksumLine> lines;
    for (const QString &name : {QStringLiteral("plain.bin_part_1.bin"), QStringLiteral("back\\slash.bin"),
                                QStringLiteral("new\nline.bin"), QStringLiteral("caf\u00e9 two  blanks.bin")}) {
        // The size follows the length of the name: "plain.bin_part_1.bin" has 20 characters and so
        // gets 1020 bytes. The rewrite further down repeats that size with another second
        // argument, so that the length cannot give the change away.
        const QByteArray bytes = test::patternBytes(1000 + name.size(), unsigned(name.size()));
        dir.write(name, bytes);
        lines << ChecksumLine{name, sha256Of(bytes)};
    }
    writeChecksumFile(dir.file("plain.bin.sha256"), lines);
    QProcess check;
    // The checksum file holds bare names, which sha256sum looks up from its working directory.
    check.setWorkingDirectory(dir.path());
    // Without --strict, sha256sum only warns about badly formed lines and can still exit with 0,
    // which would hide a wrongly escaped name.
    check.start(sha256sum, {QStringLiteral("-c"), QStringLiteral("--strict"), QStringLiteral("plain.bin.sha256")});
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
    // Each verified file gives one such line. Reading the output here also empties it before the
    // process object is started again.
    EXPECT_EQ(check.readAllStandardOutput().count(": OK\n"), lines.size());

    // A changed byte is what sha256sum reports too.
    test::writeAll(dir.file("plain.bin_part_1.bin"), test::patternBytes(1020, 7));
    check.start(sha256sum, {QStringLiteral("-c"), QStringLiteral("plain.bin.sha256")});
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_NE(check.exitCode(), 0);
}
