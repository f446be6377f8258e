// What the Windows file layer does that POSIX systems do not: sharing modes
// between handles, the system's own reason texts, backslash paths, drive
// letters and the identity of a file under spellings that differ in case.
#include "platform/fileclaims.h"
#include "platform/filemapping.h"
#include "platform/filestream.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "support/error_text.h"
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
    {"Volume", [](const TempFolder &dir) { return "\\\\.\\" + dir.path().left(2); }, "It is not a regular file"},
};

class WindowsSpecialPath : public WindowsFiles, public ::testing::WithParamInterface<SpecialPath> {};

TEST_P(WindowsSpecialPath, IsRefusedWithWhatItIsAndNothingIsCreated)
{
    const SpecialPath &special = GetParam();
    const QString path = special.path(dir);
    ASSERT_FALSE(path.isEmpty());
    const auto entries = [&] {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
    };
    const QStringList before = entries();

    EXPECT_EQ(errorOf([&] { FileStream::openRead(path); }), cannotOpenMessage(path, special.reason));
    EXPECT_EQ(errorOf([&] { FileStream::create(path); }), cannotCreateMessage(path, special.reason));
    EXPECT_EQ(errorOf([&] { refuseIfNotReadable(path); }), cannotOpenMessage(path, special.reason));
    EXPECT_EQ(errorOf([&] { refuseIfNotReplaceable(path); }), cannotCreateMessage(path, special.reason));
    EXPECT_EQ(errorOf([&] { FileMapping::openRead(path); }), cannotOpenMessage(path, special.reason));
    EXPECT_FALSE(fileExists(path));
    EXPECT_FALSE(isRegularFile(path));
    EXPECT_FALSE(regularFileSize(path).has_value());
    EXPECT_EQ(entries(), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WindowsSpecialPath, ::testing::ValuesIn(kSpecialPaths),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
