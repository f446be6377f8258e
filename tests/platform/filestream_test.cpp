#include "platform/filestream.h"
#include "platform/system.h"
#include "support/error_text.h"
#include "support/temp_files.h"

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
    const QByteArray source = test::patternBytes(3 * kCopyBufferSize + 17);
    const QString sourcePath = dir.write("source.bin", source);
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
    EXPECT_EQ(test::readAll(dir.file("copy.bin")), source.left(expected));
}

TEST(FileStream, CopyPastTheEndOfTheSourceIsAReadError)
{
    TempFolder dir;
    FileStream in = FileStream::openRead(dir.write("short.bin", "abc"));
    FileStream out = FileStream::create(dir.file("copy.bin"));
    EXPECT_EQ(errorOf([&] { out.copyFrom(in, 4); }), "Stream read error");
}

TEST(FileStream, WritingToAFullDeviceIsAWriteError)
{
    if (kWindowsBuild)
        GTEST_SKIP() << "Windows has no device that is always full";
    TempFolder dir;
    const QString source = dir.write("source.bin", test::patternBytes(100000));
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    FileStream in = FileStream::openRead(source);
    FileStream out = FileStream::create("/dev/full");
    EXPECT_EQ(errorOf([&] { out.copyFrom(in, 100000); }), "Stream write error");
}

TEST(FileStream, SameExistingFileSeesThroughOtherSpellings)
{
    TempFolder dir;
    const QString a = dir.write("a.bin", "x");
    dir.write("b.bin", "x");
    EXPECT_TRUE(sameExistingFile(a, dir.path() + "." + dir.path().back() + "a.bin"));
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
