// Files held by an open stream: a file held for reading may be read again but
// not created, emptied or deleted; a file held for writing may not even be
// read. The hold goes by the file, not by the spelling of its path, and ends
// when the stream closes.
#include "platform/fileclaims.h"
#include "platform/filestream.h"
#include "platform/system.h"
#include "support/error_text.h"
#include "support/temp_files.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <optional>

using namespace corvane;
using corvane::test::errorOf;
using corvane::test::TempFolder;

namespace {

QString inUse(const char *failure, const QString &path)
{
    return QString::fromLatin1(failure) + " \"" + path + "\". It is in use by a running split or join";
}

struct HeldFile : ::testing::Test {
    TempFolder dir;
    const QString path = dir.write("held.bin", "original");
    // The same file under other spellings: through "./", and through a link
    // on POSIX systems; on Windows, where names ignore case and both slashes
    // separate, in capitals with the other slash.
    const QString dotted = dir.path() + "." + dir.path().back() + "held.bin";
    const bool otherIsALink = !kWindowsBuild;
    const QString other =
        otherIsALink ? dir.file("link.bin") : QDir::fromNativeSeparators(dir.path()).toUpper() + "HELD.BIN";

    void SetUp() override
    {
        if (otherIsALink) {
            ASSERT_TRUE(QFile::link(path, other));
        }
    }

    // Every way the program could destroy or overwrite the file is refused.
    void expectNotReplaceable()
    {
        for (const QString &spelling : {path, dotted, other}) {
            EXPECT_EQ(errorOf([&] { FileStream::create(spelling); }), inUse("Cannot create file", spelling));
        }
        QStringList theFileItself{path, dotted};
        if (otherIsALink) {
            // Replacing the link replaces only the link, never the file.
            EXPECT_EQ(errorOf([&] { refuseIfNotReplaceable(other); }), QString());
        } else {
            theFileItself << other;
        }
        for (const QString &spelling : theFileItself) {
            EXPECT_EQ(errorOf([&] { refuseIfNotReplaceable(spelling); }), inUse("Cannot create file", spelling));
            EXPECT_FALSE(deleteFile(spelling));
        }
        EXPECT_TRUE(QFile::exists(path));
    }
};

TEST_F(HeldFile, ASourceBeingReadMayBeReadButNotReplaced)
{
    {
        FileStream reading = FileStream::openRead(dotted);
        expectNotReplaceable();
        for (const QString &spelling : {path, dotted, other}) {
            EXPECT_EQ(errorOf([&] { FileStream::openRead(spelling); }), QString());
            EXPECT_EQ(errorOf([&] { refuseIfNotReadable(spelling); }), QString());
        }
        EXPECT_EQ(test::readAll(path), "original");
    }
    // Closed: free again.
    EXPECT_EQ(errorOf([&] { FileStream::create(other).write("new", 3); }), QString());
    EXPECT_EQ(test::readAll(path), "new");
}

TEST_F(HeldFile, ATargetBeingWrittenMayNotEvenBeRead)
{
    std::optional<FileStream> writing(FileStream::create(other));
    writing->write("partial", 7);
    expectNotReplaceable();
    for (const QString &spelling : {path, dotted, other}) {
        EXPECT_EQ(errorOf([&] { FileStream::openRead(spelling); }), inUse("Cannot open file", spelling));
        EXPECT_EQ(errorOf([&] { refuseIfNotReadable(spelling); }), inUse("Cannot open file", spelling));
    }

    // The hold moves with the stream and ends when it closes.
    FileStream moved = std::move(*writing);
    writing.reset();
    EXPECT_FALSE(errorOf([&] { FileStream::openRead(path); }).isEmpty());
    moved.close();
    EXPECT_EQ(errorOf([&] { FileStream::openRead(path); }), QString());
    EXPECT_EQ(test::readAll(path), "partial");
    EXPECT_TRUE(deleteFile(dotted));
}

TEST(FileClaims, HoldsAreCountedUntilTheLastIsReleased)
{
    const FileIdentity file{7, 42};
    std::optional<FileClaim> first(std::in_place, file, Hold::Reading);
    {
        FileClaim second(file, Hold::Reading);
        FileClaim writer(file, Hold::Writing);
        EXPECT_TRUE(isHeldForWriting(file));
    }
    EXPECT_TRUE(isHeld(file));
    EXPECT_FALSE(isHeldForWriting(file));
    EXPECT_FALSE(isHeld(FileIdentity{8, 42}));
    first.reset();
    EXPECT_FALSE(isHeld(file));
}

} // namespace
