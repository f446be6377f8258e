// The file streams under failing system calls: each failure raises the
// stream's error, the bytes written before it stay, and no descriptor stays
// open once the streams are gone.
#include "fault_checks.h"
#include "stream_faults.h"

#include "platform/copyworker.h"
#include "platform/filestream.h"
#include "support/error_text.h"
#include "support/hang_guard.h"
#include "support/special_files.h"
#include "support/temp_files.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

using corvane::FileStream;
using corvane::kCopyBufferSize;
namespace faults = corvane::faults;
namespace test = corvane::test;
using test::errorOf;

namespace {

// Copies the whole source into a new file with faults planned; returns the
// error's text.
QString copyWithFaults(const QString &source, const QString &target)
{
    FileStream in = FileStream::openRead(source);
    FileStream out = FileStream::create(target);
    return errorOf([&] { out.copyFrom(in, in.size()); });
}

// A read or a write that fails half way, on the in-kernel copy or on the
// buffer loop, for each error number a disk or a file system may give.
struct CopyFault {
    bool kernelCopy;
    corvane::StreamSide side;
    int error;
    const char *errorName;
};

std::string nameOf(const CopyFault &c)
{
    return std::string(c.kernelCopy ? "KernelCopy" : "BufferCopy") + (c.side == corvane::StreamSide::Read ? "Read" : "Write")
           + "Fails" + c.errorName;
}

std::vector<CopyFault> copyFaults()
{
    const struct {
        int error;
        const char *name;
    } errors[] = {{EIO, "EIO"},     {EROFS, "EROFS"}, {ENOSPC, "ENOSPC"}, {faults::kQuotaExceeded, "EDQUOT"}, {EFBIG, "EFBIG"},
                  {ENODEV, "ENODEV"}, {ENXIO, "ENXIO"}, {EINVAL, "EINVAL"}, {EXDEV, "EXDEV"}, {EBADF, "EBADF"}};
    // Where the streams have no in-kernel copy, every copy takes the buffer:
    // the kernel's cases do not exist there.
    std::vector<CopyFault> cases;
    for (bool kernel : {true, false}) {
        if (kernel && !faults::hasKernelCopy())
            continue;
        for (corvane::StreamSide side : {corvane::StreamSide::Read, corvane::StreamSide::Write})
            for (const auto &e : errors)
                cases.push_back({kernel, side, e.error, e.name});
    }
    return cases;
}

class StreamCopyFault : public ::testing::TestWithParam<CopyFault> {};

// The side of the message is the side that failed, whatever the error
// number: a failed in-kernel copy goes on through the buffer, whose reads
// and writes tell the two apart.
TEST_P(StreamCopyFault, FailsHalfWayWithTheErrorOfTheSideThatFailedAndKeepsWhatWasWritten)
{
    const CopyFault c = GetParam();
    const bool readFails = c.side == corvane::StreamSide::Read;
    faults::ScopedFaults scope;
    test::TempFolder dir;
    const int64_t size = 3 * kCopyBufferSize + 123;
    const QByteArray bytes = test::patternBytes(size, 5);
    const QString source = dir.write("source.bin", bytes);
    const QString target = dir.file("copy.bin");
    const int descriptors = test::openDescriptorCount();

    faults::setKernelCopyAvailable(c.kernelCopy);
    const int64_t half = size / 2;
    if (readFails)
        faults::failReadsAfter(half, c.error);
    else
        faults::failWritesAfter(half, c.error);
    {
        // On a worker, in steps, as the engines copy.
        FileStream in = FileStream::openRead(source);
        FileStream out = FileStream::create(target);
        corvane::CopySteps steps;
        steps.first = steps.smallest = steps.largest = kCopyBufferSize;
        corvane::CopyWorker copy(out, in, size, steps);
        EXPECT_EQ(errorOf([&] { copy.finish(); }), readFails ? "Stream read error" : "Stream write error");
        EXPECT_EQ(copy.failedSide(), c.side);
        EXPECT_EQ(copy.bytesDone(), half);
    }

    EXPECT_EQ(test::readAll(target), bytes.left(half));
    EXPECT_EQ(test::readAll(source), bytes);
    EXPECT_EQ(test::openDescriptorCount(), descriptors);
    EXPECT_TRUE(test::filesHeldOpenIn(dir.path()).isEmpty());
    // The kernel's copy was tried first; the buffer told the side (with the
    // kernel's copy, nothing came to be written through it before a read failed).
    EXPECT_EQ(faults::callCounts().kernelCopies > 0, faults::hasKernelCopy());
    EXPECT_GT(faults::callCounts().reads, 0);
    if (c.kernelCopy) {
        EXPECT_EQ(faults::callCounts().writes > 0, !readFails);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, StreamCopyFault, ::testing::ValuesIn(copyFaults()),
                         [](const auto &info) { return nameOf(info.param); });

// A file system that fails the kernel's copy while it reads and writes well:
// the bytes go through the buffer and the copy is whole.
TEST(StreamFaults, AKernelCopyFailureThatTheBufferDoesNotMeetIsNoFailure)
{
    if (!faults::hasKernelCopy())
        GTEST_SKIP() << "no in-kernel copy on this system";
    for (int error : {EIO, ENOSPC, EOPNOTSUPP}) {
        SCOPED_TRACE(error);
        faults::ScopedFaults scope;
        test::TempFolder dir;
        const QByteArray bytes = test::patternBytes(2 * kCopyBufferSize + 5, 9);
        const QString source = dir.write("source.bin", bytes);
        const QString target = dir.file("copy.bin");
        faults::failKernelCopiesWith(error);
        EXPECT_EQ(copyWithFaults(source, target), QString());
        EXPECT_EQ(test::readAll(target), bytes);
        EXPECT_GT(faults::callCounts().kernelCopies, 0);
        EXPECT_GT(faults::callCounts().writes, 0);
    }
}

TEST(StreamFaults, ReadAndWriteFailuresRaiseTheStreamErrors)
{
    faults::ScopedFaults scope;
    test::TempFolder dir;
    const QString path = dir.write("a.bin", "abcdef");
    char buffer[8];
    {
        FileStream in = FileStream::openRead(path);
        faults::failReadsAfter(2);
        EXPECT_EQ(in.read(buffer, 8), 2);
        EXPECT_EQ(errorOf([&] { in.read(buffer, 8); }), "Stream read error");
    }
    {
        faults::clearFaults();
        FileStream out = FileStream::create(dir.file("b.bin"));
        faults::failWritesAfter(3);
        EXPECT_EQ(errorOf([&] { out.write("123456", 6); }), "Stream write error");
        EXPECT_EQ(out.position(), 3);
    }
    EXPECT_EQ(test::readAll(dir.file("b.bin")), "123");
}

TEST(StreamFaults, AnOpenThatFailsNamesThePathAndTheSystemReason)
{
    faults::ScopedFaults scope;
    test::TempFolder dir;
    const QString path = dir.write("locked.bin", "x");
    faults::failOpenOf(path, EACCES);
    EXPECT_EQ(errorOf([&] { FileStream::openRead(path); }),
              "Cannot open file \"" + path + "\". " + faults::systemReasonOf(EACCES));
    EXPECT_EQ(errorOf([&] { FileStream::create(path); }),
              "Cannot create file \"" + path + "\". " + faults::systemReasonOf(EACCES));
    faults::failOpenOf(path, EMFILE);
    EXPECT_EQ(errorOf([&] { FileStream::openRead(path); }),
              "Cannot open file \"" + path + "\". " + faults::systemReasonOf(EMFILE));
    EXPECT_EQ(test::readAll(path), "x");
}

// /dev/full is a device, not a file: a stream refuses it before opening it,
// so a full disk is only ever met through the planned faults above. The
// device stays as it is.
TEST(StreamFaults, AFullDeviceIsRefusedAsADevice)
{
    const QString full = QStringLiteral("/dev/full");
    struct stat before {};
    if (::stat("/dev/full", &before) != 0 || !S_ISCHR(before.st_mode))
        GTEST_SKIP() << "no /dev/full";
    faults::ScopedFaults scope;
    const int descriptors = test::openDescriptorCount();
    EXPECT_EQ(errorOf([&] { FileStream::create(full); }), "Cannot create file \"/dev/full\". It is a character device");
    EXPECT_EQ(faults::callCounts().opens, 0);
    EXPECT_EQ(test::openDescriptorCount(), descriptors);
    struct stat after {};
    ASSERT_EQ(::stat("/dev/full", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, before.st_rdev);
}

// A file that turns into a named pipe just as it is opened: what was opened
// is checked, so the stream refuses it without waiting for a writer or a
// reader, and leaves the pipe as it is.
TEST(StreamFaults, AFileReplacedByANamedPipeAsItIsOpenedIsRefusedWithoutWaiting)
{
    if (!test::specialFilesExist())
        GTEST_SKIP() << "no named pipes here";
    const test::HangGuard guard("opening a pipe that replaced a file");
    faults::ScopedFaults scope;
    test::TempFolder dir;
    const QString path = dir.write("file.bin", "x");
    const auto turnIntoAPipe = [path] {
        QFile::remove(path);
        ASSERT_TRUE(test::makeNamedPipe(path));
    };
    const int descriptors = test::openDescriptorCount();

    faults::beforeOpenOf(path, turnIntoAPipe);
    EXPECT_EQ(errorOf([&] { FileStream::openRead(path); }), "Cannot open file \"" + path + "\". It is a named pipe");
    QFile::remove(path);
    test::writeAll(path, "x");
    faults::beforeOpenOf(path, turnIntoAPipe);
    EXPECT_EQ(errorOf([&] { FileStream::create(path); }), "Cannot create file \"" + path + "\". It is a named pipe");

    EXPECT_EQ(faults::callCounts().opens, 2);
    EXPECT_EQ(test::openDescriptorCount(), descriptors);
    EXPECT_FALSE(QFileInfo(path).isFile());
}

} // namespace
