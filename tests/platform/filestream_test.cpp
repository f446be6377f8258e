/*
 * Exercises file streams, the refusal of paths that are not regular files, the test whether two
 * paths name one file, and the replacement of a file through a temporary one. Each test works in a
 * TempFolder of its own and judges by bytes read back, stream positions or the message errorOf
 * gives for a failing call. One test is parameterized over a table of special files and puts each
 * path through the streams and the free functions alike, so that both must refuse it in the same
 * words.
 */
#include "platform/filereplacement.h"
#include "platform/filestream.h"
#include "platform/system.h"
#include "support/error_text.h"
#include "support/hang_guard.h"
#include "support/special_files.h"
#include "support/temp_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::errorOf;
using corvane::test::missingFileReason;
using corvane::test::missingFolderReason;
using corvane::test::TempFolder;

TEST(FileStream, OpenAndCreateFailuresNameThePathAndTheSystemReason)
{
    TempFolder dir;
    const QString missing = dir.file("missing.bin");
    EXPECT_EQ(errorOf([&] { FileStream::openRead(missing); }),
              "Cannot open file \"" + missing + "\". " + missingFileReason());
    // The last character of dir.path() serves as the separator, so the path fits the platform. The
    // folder "no" is never made, which is why the reason is a missing folder and not a missing
    // file.
    const QString inMissingFolder = dir.file("no") + dir.path().back() + "folder.bin";
    EXPECT_EQ(errorOf([&] { FileStream::create(inMissingFolder); }),
              "Cannot create file \"" + inMissingFolder + "\". " + missingFolderReason());
    // A folder is not a file to create or read.
    EXPECT_TRUE(errorOf([&] { FileStream::create(dir.path()); }).startsWith("Cannot create file \""));
    EXPECT_TRUE(errorOf([&] { FileStream::openRead(dir.path()); }).startsWith("Cannot open file \""));
}

TEST(FileStream, CopyMovesBothPositionsByTheCountAcrossBlockBoundaries)
{
    TempFolder dir;
    // The counts below add up to 3 * kCopyBufferSize + 6, so the source has 11 bytes to spare and
    // no copy runs into its end.
    const QByteArray source = test::patternBytes(3 * kCopyBufferSize + 17);
    const QString sourcePath = dir.write("source.bin", source);
    // The running totals are 0, 1, one block, two blocks, three blocks + 1 and three blocks + 6:
    // copies start and end on a block boundary as well as beside one.
    const int64_t counts[] = {0, 1, kCopyBufferSize - 1, kCopyBufferSize, kCopyBufferSize + 1, 5};
    FileStream in = FileStream::openRead(sourcePath);
    FileStream out = FileStream::create(dir.file("copy.bin"));
    int64_t expected = 0;
    for (int64_t count : counts) {
        out.copyFrom(in, count);
        expected += count;
        EXPECT_EQ(in.position(), expected);
        EXPECT_EQ(out.position(), expected);
    }
    out.close();
    // Since out is closed first, the comparison sees the finished file; its length must be exactly
    // the total asked for, not the whole source.
    EXPECT_EQ(test::readAll(dir.file("copy.bin")), source.left(expected));
}

TEST(FileStream, AReadAtAnOffsetLeavesTheNextReadWhereItWas)
{
    TempFolder dir;
    const QByteArray bytes = test::patternBytes(100);
    FileStream in = FileStream::openRead(dir.write("source.bin", bytes));
    struct Case {
        int64_t offset;
        int64_t count;
    };
    // Before the first read, inside what is still to come, and past the end.
    const Case cases[] = {{0, 3}, {60, 10}, {95, 20}, {200, 4}};
    // Gathers what the sequential reads return. Four reads of 10 bytes take 40 of the 100, so
    // these never reach the end themselves.
    QByteArray seen;
    for (const Case &c : cases) {
        QByteArray at(int(c.count), '\0');
        const int64_t got = in.readAt(at.data(), c.count, c.offset);
        // The expected bytes are cut off at the end just as the read should be: offset 95 with
        // count 20 gives 5 bytes, and offset 200 gives none and no error.
        EXPECT_EQ(at.left(int(got)), bytes.mid(int(c.offset), int(c.count))) << "at " << c.offset;
        char next[10];
        const int64_t read = in.read(next, sizeof next);
        seen.append(next, int(read));
        // The position counts sequential reads only: 10, 20, 30, 40, whatever offset was read in
        // between.
        EXPECT_EQ(in.position(), seen.size());
    }
    EXPECT_EQ(seen, bytes.left(seen.size()));
}

TEST(FileStream, CopyPastTheEndOfTheSourceIsAReadError)
{
    TempFolder dir;
    FileStream in = FileStream::openRead(dir.write("short.bin", "abc"));
    FileStream out = FileStream::create(dir.file("copy.bin"));
    // The source holds 3 bytes and 4 are asked for; a short copy must be reported as an error and
    // not pass as a smaller count.
    EXPECT_EQ(errorOf([&] { out.copyFrom(in, 4); }), "Stream read error");
}

// Something that is not a regular file is refused for reading and writing
// alike, with a reason that says what it is, and without waiting on it.
struct SpecialFile {
    // Becomes the suffix of the test's name, so it has to be unique in the table and free of
    // spaces and punctuation.
    const char *name;
    // Makes the special file in the folder; its path, or empty when it cannot.
    std::function<QString(const TempFolder &)> make;
    // The exact text expected after the quoted path, the same for reading and writing.
    const char *reason;
};

// GoogleTest finds this overload by the argument's type and prints the row's name with a failure,
// in place of the raw bytes of the struct.
void PrintTo(const SpecialFile &file, std::ostream *out) { *out << file.name; }

const SpecialFile kSpecialFiles[] = {
    {"NamedPipe",
     [](const TempFolder &dir) { return test::makeNamedPipe(dir.file("pipe.bin")) ? dir.file("pipe.bin") : QString(); },
     "It is a named pipe"},
    {"Socket",
     [](const TempFolder &dir) {
         return test::makeSocketFile(dir.file("socket.bin")) ? dir.file("socket.bin") : QString();
     },
     "It is a socket"},
    {"CharacterDevice", [](const TempFolder &) { return test::harmlessCharacterDevice(); },
     "It is a character device"},
    {"Folder", [](const TempFolder &dir) { return QDir().mkdir(dir.file("folder")) ? dir.file("folder") : QString(); },
     "Is a directory"},
};

class SpecialFileStream : public ::testing::TestWithParam<SpecialFile> {};

TEST_P(SpecialFileStream, IsRefusedForReadingAndWritingWithoutWaiting)
{
    if (!test::specialFilesExist())
        GTEST_SKIP() << "named pipes, sockets and /dev devices are POSIX files (the Windows file tests refuse folders, devices and pipes)";
    const SpecialFile &c = GetParam();
    // Opening a named pipe can block until its other end is opened, which would stall the whole
    // run. Declared before the folder, the guard is destroyed after it and so covers the cleanup
    // too.
    const test::HangGuard guard(c.name);
    TempFolder dir;
    const QString path = c.make(dir);
    // An empty path means the special file could not be made; going on would test the refusal of
    // an empty name instead.
    ASSERT_FALSE(path.isEmpty());
    const QString reason = QString::fromLatin1(c.reason);

    EXPECT_EQ(errorOf([&] { FileStream::openRead(path); }), "Cannot open file \"" + path + "\". " + reason);
    EXPECT_EQ(errorOf([&] { FileStream::create(path); }), "Cannot create file \"" + path + "\". " + reason);
    // The two checks that open no stream for the caller must give the same words as openRead and
    // create above.
    EXPECT_EQ(errorOf([&] { refuseIfNotReadable(path); }), "Cannot open file \"" + path + "\". " + reason);
    EXPECT_EQ(errorOf([&] { refuseIfNotReplaceable(path); }), "Cannot create file \"" + path + "\". " + reason);
    EXPECT_FALSE(isRegularFile(path));
    // Having no size is told by an empty optional, not by an exception or a zero that could be
    // taken for an empty file.
    EXPECT_FALSE(regularFileSize(path).has_value());

    // A link to it is followed when a stream opens it.
    const QString link = dir.file("link.bin");
    ASSERT_TRUE(QFile::link(path, link));
    // The message names the link, as the caller gave it, while the reason describes what the link
    // leads to.
    EXPECT_EQ(errorOf([&] { FileStream::openRead(link); }), "Cannot open file \"" + link + "\". " + reason);
    EXPECT_EQ(errorOf([&] { FileStream::create(link); }), "Cannot create file \"" + link + "\". " + reason);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialFileStream, ::testing::ValuesIn(kSpecialFiles),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FileStream, SameExistingFileSeesThroughOtherSpellings)
{
    TempFolder dir;
    const QString a = dir.write("a.bin", "x");
    dir.write("b.bin", "x");
    // With a folder path of "/tmp/t/" this compares "/tmp/t/a.bin" with "/tmp/t/./a.bin":
    // different texts, one file.
    EXPECT_TRUE(sameExistingFile(a, dir.path() + "." + dir.path().back() + "a.bin"));
    // Both files hold "x", so equal content must not count as being the same file.
    EXPECT_FALSE(sameExistingFile(a, dir.file("b.bin")));
    EXPECT_FALSE(sameExistingFile(a, dir.file("missing.bin")));
    EXPECT_TRUE(fileExists(a));
    EXPECT_FALSE(fileExists(dir.path()));
}

TEST(FileStream, SameExistingFileSeesThroughSymbolicLinks)
{
    // QFile::link makes a shortcut file on Windows, not a link.
    if (kWindowsBuild)
        GTEST_SKIP() << "symbolic links are a POSIX case";
    TempFolder dir;
    const QString a = dir.write("a.bin", "x");
    EXPECT_TRUE(QFile::link(a, dir.file("link.bin")));
    EXPECT_TRUE(sameExistingFile(a, dir.file("link.bin")));
}

// A file written under a temporary name beside its final one takes that name
// only when put in place: until then what stands there stays, a replacement
// dropped leaves nothing, one kept aside never takes an existing name, and a
// link at the final name is replaced itself, never written through.
TEST(FileReplacement, TakesItsNameOnlyWhenPutInPlaceAndNeverWritesThroughALink)
{
    TempFolder dir;
    // Temporary names begin with a dot, which POSIX treats as hidden; without QDir::Hidden a
    // leftover would go unnoticed in the listings below.
    const auto entries = [&] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); };
    const QString target = dir.write("target.bin", "old");
    {
        // The inner scope ends this object's life without putInPlace, so its destructor has to
        // remove the temporary file before the folder is listed.
        FileReplacement dropped(target);
        dropped.stream().write("new", 3);
        EXPECT_TRUE(QFileInfo(dropped.temporaryPath()).fileName().startsWith(".corvane-"));
        EXPECT_EQ(QFileInfo(dropped.temporaryPath()).absolutePath(), QFileInfo(target).absolutePath());
        EXPECT_EQ(test::readAll(target), "old");
    }
    EXPECT_EQ(entries(), QStringList{"target.bin"});

    FileReplacement placed(target);
    placed.stream().write("new", 3);
    placed.putInPlace();
    EXPECT_EQ(test::readAll(target), "new");
    EXPECT_EQ(entries(), QStringList{"target.bin"});

    FileReplacement aside(target);
    aside.stream().write("aside", 5);
    const QString kept = dir.write("target.bin.kept", "first");
    // The wanted name is taken, so keepAs adds "-2" and returns the name it really used; callers
    // have to go by the returned one.
    EXPECT_EQ(aside.keepAs(kept), kept + "-2");
    EXPECT_EQ(test::readAll(kept), "first");
    EXPECT_EQ(test::readAll(kept + "-2"), "aside");
    EXPECT_EQ(test::readAll(target), "new");

    // QFile::link makes a shortcut file on Windows, not a link.
    if (kWindowsBuild)
        return;
    const QString linked = dir.write("linked.bin", "kept as it was");
    ASSERT_TRUE(QFile::link(linked, dir.file("link.bin")));
    // The target is the link's own path. Were it resolved first, linked.bin would be overwritten
    // and the link would survive, which the last three checks rule out.
    FileReplacement overLink(dir.file("link.bin"));
    overLink.stream().write("joined", 6);
    overLink.putInPlace();
    EXPECT_FALSE(QFileInfo(dir.file("link.bin")).isSymLink());
    EXPECT_EQ(test::readAll(dir.file("link.bin")), "joined");
    EXPECT_EQ(test::readAll(linked), "kept as it was");
}
