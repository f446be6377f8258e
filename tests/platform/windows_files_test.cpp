// What the Windows file layer does that POSIX systems do not: sharing modes
// between handles, the system's own reason texts, backslash paths, drive
// letters and the identity of a file under spellings that differ in case.
#include "platform/fileclaims.h"
#include "platform/filemapping.h"
#include "platform/filestream.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "support/error_text.h"
#include "support/special_files.h"
#include "support/temp_files.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <functional>
#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::errorOf;
using corvane::test::TempFolder;

namespace {

class WindowsFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!kWindowsBuild)
            GTEST_SKIP() << "Windows only: sharing modes, drive letters and the system's message texts";
    }
    TempFolder dir;
};

constexpr int kSharingViolation = 32; // ERROR_SHARING_VIOLATION

// The program's own operations meet each other's files through its registry
// of held files, which names the reason; other programs meet the system's
// sharing modes.
TEST_F(WindowsFiles, ASourceBeingReadCanBeReadByOthersButNotWrittenOrReplaced)
{
    const QString path = dir.write("source.bin", "abc");
    FileStream source = FileStream::openRead(path);
    // Another reader is welcome.
    FileStream second = FileStream::openRead(path);
    QFile reader(path);
    EXPECT_TRUE(reader.open(QIODevice::ReadOnly));
    reader.close();
    // A writer is not, whether it is this program or another.
    EXPECT_EQ(errorOf([&] { FileStream::create(path); }), cannotCreateMessage(path, fileInUseReason()));
    QFile writer(path);
    EXPECT_FALSE(writer.open(QIODevice::WriteOnly | QIODevice::Append));
    EXPECT_FALSE(deleteFile(path));
    source.close();
    second.close();
    EXPECT_EQ(test::readAll(path), "abc");
}

TEST_F(WindowsFiles, ATargetBeingWrittenIsHeldExclusively)
{
    const QString path = dir.file("target.bin");
    FileStream target = FileStream::create(path);
    EXPECT_EQ(errorOf([&] { FileStream::openRead(path); }), cannotOpenMessage(path, fileInUseReason()));
    EXPECT_EQ(errorOf([&] { FileStream::create(path); }), cannotCreateMessage(path, fileInUseReason()));
    QFile reader(path);
    EXPECT_FALSE(reader.open(QIODevice::ReadOnly));
    // Existence and identity need no access to the bytes.
    EXPECT_TRUE(fileExists(path));
    EXPECT_TRUE(sameExistingFile(path, path));
    target.write("xyz", 3);
    target.close();
    EXPECT_EQ(test::readAll(path), "xyz");
}

TEST_F(WindowsFiles, AFileHeldOpenForWritingByAnotherProgramCannotBeOpenedAsASource)
{
    const QString path = dir.write("busy.bin", "abc");
    QFile writer(path);
    ASSERT_TRUE(writer.open(QIODevice::ReadWrite));
    EXPECT_EQ(errorOf([&] { FileStream::openRead(path); }),
              cannotOpenMessage(path, systemReason(kSharingViolation)));
    // Nor is it emptied as a target.
    EXPECT_EQ(errorOf([&] { FileStream::create(path); }),
              cannotCreateMessage(path, systemReason(kSharingViolation)));
    EXPECT_EQ(test::readAll(path), "abc");
    // The manual split page's view shares the file with writers.
    const FileMapping mapping = FileMapping::openRead(path);
    EXPECT_EQ(QByteArray(mapping.data(), int(mapping.size())), "abc");
}

TEST_F(WindowsFiles, ReasonsAreTheSystemsTextsWithoutTheirFullStopAndLineBreak)
{
    for (int code : {2, 3, 5, kSharingViolation, 112 /* ERROR_DISK_FULL */}) {
        const QString reason = systemReason(code);
        SCOPED_TRACE(code);
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_FALSE(reason.endsWith('.'));
        EXPECT_FALSE(reason.contains('\r') || reason.contains('\n'));
    }
    EXPECT_NE(test::missingFileReason(), test::missingFolderReason());
    const QString missing = dir.file("missing.bin");
    EXPECT_EQ(errorOf([&] { FileStream::openRead(missing); }),
              "Cannot open file \"" + missing + "\". " + test::missingFileReason());
    // A folder is no file to read.
    EXPECT_EQ(errorOf([&] { FileStream::openRead(dir.path()); }),
              cannotOpenMessage(dir.path(), systemReason(5 /* ERROR_ACCESS_DENIED */)));
}

TEST_F(WindowsFiles, BackslashPathsSplitIntoFolderAndNameAndOpen)
{
    // The temporary folder comes in the system's own spelling.
    EXPECT_FALSE(dir.path().contains('/'));
    const QString path = dir.write("a b.tar.gz", "bytes");
    EXPECT_EQ(path::extractFilePath(path), dir.path());
    EXPECT_EQ(path::extractFileName(path), "a b.tar.gz");
    EXPECT_EQ(path::extractFileExt(path), ".gz");
    EXPECT_EQ(path::includeTrailingDelimiter(dir.path().chopped(1)), dir.path());
    FileStream in = FileStream::openRead(path);
    char bytes[5];
    EXPECT_EQ(in.read(bytes, 5), 5);
}

TEST_F(WindowsFiles, BytesAreWrittenAndReadUnchanged)
{
    // No text mode anywhere: ^Z does not end a read, LF is not widened.
    const QByteArray bytes("a\x1a" "b\nc\r\nd\0e", 10);
    const QString path = dir.file("binary.bin");
    FileStream out = FileStream::create(path);
    out.write(bytes.constData(), bytes.size());
    out.close();
    FileStream in = FileStream::openRead(path);
    EXPECT_EQ(in.size(), bytes.size());
    QByteArray back(bytes.size(), '\0');
    EXPECT_EQ(in.read(back.data(), back.size()), bytes.size());
    EXPECT_EQ(back, bytes);
}

TEST_F(WindowsFiles, IdentityIgnoresCaseAndSeparatorSpelling)
{
    const QString a = dir.write("Movie.avi", "x");
    dir.write("other.avi", "x");
    const QString spelledOtherwise = QDir::fromNativeSeparators(dir.path()).toUpper() + "MOVIE.AVI";
    EXPECT_TRUE(sameExistingFile(a, spelledOtherwise));
    EXPECT_TRUE(sameExistingFile(a, dir.path() + ".\\Movie.avi"));
    EXPECT_FALSE(sameExistingFile(a, dir.file("other.avi")));
    EXPECT_FALSE(sameExistingFile(a, dir.file("missing.avi")));
}

TEST_F(WindowsFiles, AFileInADriveRootIsNamedWithItsBackslash)
{
    const QString drive = dir.path().left(2);
    ASSERT_EQ(drive.at(1), ':');
    // "C:" alone means the drive's current folder; the root needs its backslash.
    const QString root = path::includeTrailingDelimiter(drive);
    EXPECT_EQ(root, drive + "\\");
    EXPECT_FALSE(fileExists(root));
    EXPECT_TRUE(sameExistingFile(root, drive + "/"));
    const QString path = root + "corvane-" + QUuid::createUuid().toString(QUuid::Id128) + ".bin";
    const QString refused = errorOf([&] { FileStream::create(path).write("1", 1); });
    if (refused == cannotCreateMessage(path, systemReason(5 /* ERROR_ACCESS_DENIED */)))
        GTEST_SKIP() << "this user may not write in " << root.toStdString();
    EXPECT_EQ(refused, QString());
    EXPECT_TRUE(fileExists(path));
    EXPECT_EQ(path::extractFilePath(path), root);
    EXPECT_TRUE(deleteFile(path));
    EXPECT_FALSE(fileExists(path));
}

TEST_F(WindowsFiles, AMappedFileCannotBeShortenedUnderTheView)
{
    const QString path = dir.write("mapped.txt", QByteArray(10000, 'a'));
    const FileMapping mapping = FileMapping::openRead(path);
    EXPECT_FALSE(QFile::resize(path, 100));
    EXPECT_EQ(mapping.data()[9999], 'a');
}

// What is no regular file is refused for reading and writing alike, with a
// reason that says what it is; devices and pipes are told by their names and
// never opened, and nothing is created in their place.
struct SpecialPath {
    const char *name;
    std::function<QString(const TempFolder &)> path;
    QString reason;
};

void PrintTo(const SpecialPath &special, std::ostream *out) { *out << special.name; }

const SpecialPath kSpecialPaths[] = {
    {"Folder",
     [](const TempFolder &dir) { return QDir().mkdir(dir.file("folder")) ? dir.file("folder") : QString(); },
     systemReason(5 /* ERROR_ACCESS_DENIED, as opening a folder reports */)},
    {"DeviceNameInAFolder", [](const TempFolder &dir) { return dir.file("NUL"); }, "It is a character device"},
    {"DeviceByItsOwnPath", [](const TempFolder &) { return QString("\\\\.\\NUL"); }, "It is a character device"},
    {"NamedPipe", [](const TempFolder &) { return QString("\\\\.\\pipe\\corvane-test"); }, "It is a named pipe"},
    {"PipeOnAnotherMachine", [](const TempFolder &) { return QString("\\\\server\\pipe\\corvane-test"); },
     "It is a named pipe"},
    {"PipeOnAnotherMachineInTheDeviceNamespace",
     [](const TempFolder &) { return QString("\\\\?\\UNC\\server\\PIPE\\corvane-test"); }, "It is a named pipe"},
    {"Mailslot", [](const TempFolder &) { return QString("//./mailslot/corvane-test"); }, "It is not a regular file"},
    {"Volume", [](const TempFolder &dir) { return "\\\\.\\" + dir.path().left(2); }, "It is not a regular file"},
};

// Every way in refuses the path with the reason; none of them makes or
// deletes anything.
void expectRefusedEverywhere(const TempFolder &dir, const QString &path, const QString &reason)
{
    const auto entries = [&] {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
    };
    const QStringList before = entries();

    EXPECT_EQ(errorOf([&] { FileStream::openRead(path); }), cannotOpenMessage(path, reason));
    EXPECT_EQ(errorOf([&] { FileStream::create(path); }), cannotCreateMessage(path, reason));
    EXPECT_EQ(errorOf([&] { refuseIfNotReadable(path); }), cannotOpenMessage(path, reason));
    EXPECT_EQ(errorOf([&] { FileMapping::openRead(path); }), cannotOpenMessage(path, reason));
    EXPECT_FALSE(fileExists(path));
    EXPECT_FALSE(isRegularFile(path));
    EXPECT_FALSE(regularFileSize(path).has_value());
    EXPECT_FALSE(deleteFile(path));
    EXPECT_EQ(entries(), before);
}

class WindowsSpecialPath : public WindowsFiles, public ::testing::WithParamInterface<SpecialPath> {};

TEST_P(WindowsSpecialPath, IsRefusedWithWhatItIsAndNothingIsCreated)
{
    const SpecialPath &special = GetParam();
    const QString path = special.path(dir);
    ASSERT_FALSE(path.isEmpty());
    expectRefusedEverywhere(dir, path, special.reason);
    EXPECT_EQ(errorOf([&] { refuseIfNotReplaceable(path); }), cannotCreateMessage(path, special.reason));
}

INSTANTIATE_TEST_SUITE_P(Kinds, WindowsSpecialPath, ::testing::ValuesIn(kSpecialPaths),
                         [](const auto &info) { return std::string(info.param.name); });

// A pipe is refused in every spelling, and through links, without its
// server ever seeing a client: the program tells a pipe by its name, and
// follows links by reading them, instead of opening what a path names.
TEST_F(WindowsFiles, APipeIsRefusedInEverySpellingWithoutConnectingToIt)
{
    const QString name = "corvane-" + QUuid::createUuid().toString(QUuid::Id128);
    test::PipeServer server(name);
    ASSERT_TRUE(server.valid());
    QStringList spellings{server.path(),
                          "\\\\?\\pipe\\" + name,
                          "//./pipe/" + name,
                          "\\\\.\\PIPE\\" + name,
                          "\\\\localhost\\pipe\\" + name,
                          "\\\\?\\UNC\\localhost\\pipe\\" + name,
                          "\\\\?\\GLOBALROOT\\Device\\NamedPipe\\" + name};
    // Where the system makes links: one to the pipe, a chain ending at it,
    // and a link to the pipes' folder with the pipe's name below it.
    if (test::makeSymbolicLink(dir.file("pipe-link"), server.path())) {
        EXPECT_TRUE(test::makeSymbolicLink(dir.file("chain-link"), "pipe-link"));
        EXPECT_TRUE(test::makeSymbolicLink(dir.file("pipes"), "\\\\.\\pipe\\", true));
        spellings << dir.file("pipe-link") << dir.file("chain-link") << dir.file("pipes\\" + name);
    }
    for (const QString &path : spellings) {
        SCOPED_TRACE(path.toStdString());
        expectRefusedEverywhere(dir, path, "It is a named pipe");
        EXPECT_FALSE(sameExistingFile(path, path));
    }
    EXPECT_FALSE(server.clientCame());
    // The check does see a client that comes.
    ASSERT_TRUE(server.connectOnce());
    EXPECT_TRUE(server.clientCame());
}

TEST_F(WindowsFiles, LinksAreFollowedToWhatTheyNameWithoutOpeningIt)
{
    const QString target = dir.write("target.bin", "abc");
    ASSERT_TRUE(QDir().mkdir(dir.file("folder")));
    dir.write("folder\\inner.bin", "xyz");
    const QString link = dir.file("link.bin");
    if (!test::makeSymbolicLink(link, target))
        GTEST_SKIP() << "this system made no symbolic link (wine keeps none; Windows asks for developer mode "
                        "or the right to make them)";
    const QString chain = dir.file("chain.bin");
    const QString folderLink = dir.file("folder-link");
    ASSERT_TRUE(test::makeSymbolicLink(chain, "link.bin"));
    ASSERT_TRUE(test::makeSymbolicLink(folderLink, dir.file("folder"), true));
    ASSERT_TRUE(test::makeSymbolicLink(dir.file("loop-a"), "loop-b"));
    ASSERT_TRUE(test::makeSymbolicLink(dir.file("loop-b"), "loop-a"));

    // A link to a file, also through another link or a folder's link, reads
    // as the file and is the same file.
    for (const QString &path : {link, chain}) {
        SCOPED_TRACE(path.toStdString());
        FileStream in = FileStream::openRead(path);
        char bytes[3];
        EXPECT_EQ(in.read(bytes, 3), 3);
        EXPECT_EQ(QByteArray(bytes, 3), "abc");
        EXPECT_TRUE(sameExistingFile(path, target));
        EXPECT_EQ(regularFileSize(path), 3);
        EXPECT_TRUE(fileExists(path));
    }
    EXPECT_EQ(QByteArray(FileMapping::openRead(folderLink + "\\inner.bin").data(), 3), "xyz");
    // A link to a folder is refused as the folder is, yet as itself it may
    // be replaced; a loop of links names nothing.
    EXPECT_EQ(errorOf([&] { FileStream::openRead(folderLink); }),
              cannotOpenMessage(folderLink, systemReason(5 /* ERROR_ACCESS_DENIED */)));
    EXPECT_EQ(errorOf([&] { refuseIfNotReplaceable(folderLink); }), QString());
    const QString loop = dir.file("loop-a");
    EXPECT_EQ(errorOf([&] { FileStream::openRead(loop); }),
              cannotOpenMessage(loop, systemReason(1921 /* ERROR_CANT_RESOLVE_FILENAME */)));
    EXPECT_FALSE(fileExists(loop));

    // A held file is held through its links; deleting a link deletes only it.
    {
        FileStream held = FileStream::openRead(target);
        EXPECT_EQ(errorOf([&] { FileStream::create(chain); }), cannotCreateMessage(chain, fileInUseReason()));
        EXPECT_TRUE(deleteFile(link));
    }
    EXPECT_EQ(test::readAll(target), "abc");
    EXPECT_FALSE(fileExists(chain)); // its link is gone
}

TEST_F(WindowsFiles, ASecondNameOfAFileIsTheSameFile)
{
    const QString first = dir.write("first.bin", "abc");
    const QString second = dir.file("second.bin");
    ASSERT_TRUE(test::makeHardLink(second, first));
    EXPECT_TRUE(sameExistingFile(first, second));
    EXPECT_FALSE(sameExistingFile(first, dir.write("other.bin", "abc")));
    FileStream reading = FileStream::openRead(first);
    EXPECT_EQ(errorOf([&] { FileStream::create(second); }), cannotCreateMessage(second, fileInUseReason()));
    EXPECT_EQ(errorOf([&] { refuseIfNotReplaceable(second); }), cannotCreateMessage(second, fileInUseReason()));
    EXPECT_FALSE(deleteFile(second));
    reading.close();
    EXPECT_TRUE(deleteFile(second));
    EXPECT_EQ(test::readAll(first), "abc");
}

} // namespace
