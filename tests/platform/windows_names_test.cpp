// The Windows file layer's decisions that need no system: which names are
// pipes and devices, where a path's root ends, what a link's record names
// and when two file ids are one file. Plain logic, so these run everywhere;
// on Windows the same code also decides for real paths
// (windows_files_test.cpp).
#include "platform/fileclaims.h"
#include "platform/filekinds.h"
#include "platform/windowsnames.h"
#include "support/qt_printers.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::windows;

namespace {

struct NamedPath {
    const char *path;
    QString reason;
};

const QString kFile;
const QString kPipe = namedPipeReason();
const QString kDevice = characterDeviceReason();
const QString kOther = notRegularFileReason();

TEST(WindowsNames, PipesAndDevicesAreToldByTheirNames)
{
    const NamedPath cases[] = {
        // Files and folders, also inside a device's namespace.
        {"C:\\x\\movie.avi", kFile},
        {"C:\\", kFile},
        {"\\\\server\\share\\movie.avi", kFile},
        {"\\\\server\\pipes\\movie.avi", kFile},
        {"\\\\?\\C:\\x\\movie.avi", kFile},
        {"\\\\?\\C:\\", kFile},
        {"\\\\.\\C:\\x", kFile},
        {"\\\\?\\UNC\\server\\share\\x", kFile},
        {"\\\\?\\Volume{0b3e8d2c-1f00-11ee-9a6f-806e6f6e6963}\\x", kFile},
        {"\\\\?\\GLOBALROOT\\Device\\HarddiskVolumeShadowCopy3\\x\\movie.avi", kFile},
        {"\\\\?\\GLOBALROOT\\??\\C:\\x", kFile},
        {"\\\\?\\C:\\x\\NUL", kFile}, // literal: no device names inside "\\?\"
        // Named pipes, on this machine or another, in every spelling.
        {"\\\\.\\pipe\\name", kPipe},
        {"\\\\?\\pipe\\name", kPipe},
        {"\\\\.\\PIPE\\name", kPipe},
        {"//./pipe/name", kPipe},
        {"//?/pipe/name", kPipe},
        {"\\\\.\\pipe\\", kPipe},
        {"\\\\server\\pipe\\name", kPipe},
        {"\\\\server\\Pipe\\name", kPipe},
        {"//server/pipe/name", kPipe},
        {"\\\\server\\pipe", kPipe},
        {"\\\\?\\UNC\\server\\pipe\\name", kPipe},
        {"\\\\?\\unc\\server\\PIPE\\name", kPipe},
        {"//?/UNC/server/pipe/name", kPipe},
        {"\\\\.\\UNC\\server\\pipe\\name", kPipe},
        {"\\??\\pipe\\name", kPipe},
        {"\\\\?\\GLOBALROOT\\Device\\NamedPipe\\name", kPipe},
        {"\\\\?\\globalroot\\device\\namedpipe\\name", kPipe},
        {"\\\\?\\GLOBALROOT\\??\\pipe\\name", kPipe},
        {"\\\\?\\GLOBALROOT\\GLOBAL??\\UNC\\server\\pipe\\name", kPipe},
        {"\\\\?\\GLOBALROOT\\DosDevices\\pipe\\name", kPipe},
        {"\\\\?\\GLOBALROOT\\Device\\Mup\\server\\pipe\\name", kPipe},
        {"\\\\?\\GLOBALROOT\\Device\\Mup\\;LanmanRedirector\\server\\pipe\\name", kPipe},
        // Character devices by their reserved names.
        {"\\\\.\\NUL", kDevice},
        {"\\\\?\\nul", kDevice},
        {"\\\\.\\COM1", kDevice},
        {"\\\\.\\lpt9", kDevice},
        {"\\\\.\\CONIN$", kDevice},
        {"\\\\.\\CON\\x", kDevice},
        // Devices alone, mailslots and other objects of the system.
        {"\\\\.\\C:", kOther},
        {"\\\\?\\Volume{0b3e8d2c-1f00-11ee-9a6f-806e6f6e6963}", kOther},
        {"\\\\.\\PhysicalDrive0", kOther},
        {"\\\\.\\COM10", kOther},
        {"\\\\.\\", kOther},
        {"\\\\.\\mailslot\\name", kOther},
        {"\\\\server\\mailslot\\name", kOther},
        {"\\\\?\\UNC\\server\\MailSlot\\name", kOther},
        {"\\\\?\\GLOBALROOT", kOther},
        {"\\\\?\\GLOBALROOT\\Device\\Null", kOther},
        {"\\\\?\\GLOBALROOT\\Device\\HarddiskVolume2", kOther},
        {"\\\\?\\GLOBALROOT\\Device\\Mailslot\\name", kOther},
        {"\\\\?\\GLOBALROOT\\BaseNamedObjects\\x", kOther},
    };
    for (const NamedPath &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(deviceReasonOfName(QString::fromUtf8(c.path)), c.reason);
    }
}

TEST(WindowsNames, TheRootOfAPathEndsWhereItsFoldersBegin)
{
    const std::pair<const char *, const char *> cases[] = {
        {"C:\\x\\y", "C:\\"},
        {"c:/x", "c:/"},
        {"\\\\server\\share\\x", "\\\\server\\share\\"},
        {"\\\\server\\share", "\\\\server\\share"},
        {"\\\\?\\C:\\x", "\\\\?\\C:\\"},
        {"\\\\.\\C:\\x", "\\\\.\\C:\\"},
        {"\\\\?\\UNC\\server\\share\\x", "\\\\?\\UNC\\server\\share\\"},
        {"\\\\?\\Volume{0b3e8d2c}\\x", "\\\\?\\Volume{0b3e8d2c}\\"},
        {"\\\\?\\GLOBALROOT\\Device\\HarddiskVolume2\\x", "\\\\?\\GLOBALROOT\\Device\\HarddiskVolume2\\"},
        // No folder to walk: relative paths, devices, pipes.
        {"x\\y", ""},
        {"\\x\\y", ""},
        {"C:x", ""},
        {"\\\\server", ""},
        {"\\\\server\\\\x", ""},
        {"\\\\.\\C:", ""},
        {"\\\\.\\pipe\\name", ""},
        {"\\\\server\\pipe\\name", ""},
    };
    for (const auto &[path, root] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(QString::fromUtf8(path).left(rootLength(QString::fromUtf8(path))), QString::fromUtf8(root));
    }
}

TEST(WindowsNames, ALinksTargetIsReadFromItsFolderOrTakenAsTheSystemsOwnPath)
{
    struct Case {
        const char *link;
        const char *target;
        bool relative;
        const char *named;
    } const cases[] = {
        // Absolute: the system's own paths.
        {"C:\\x\\link", "\\??\\D:\\data\\movie.avi", false, "\\\\?\\D:\\data\\movie.avi"},
        {"C:\\x\\link", "\\??\\pipe\\name", false, "\\\\?\\pipe\\name"},
        {"C:\\x\\link", "\\??\\UNC\\server\\pipe\\name", false, "\\\\?\\UNC\\server\\pipe\\name"},
        {"C:\\x\\link", "\\Device\\NamedPipe\\name", false, "\\\\?\\GLOBALROOT\\Device\\NamedPipe\\name"},
        {"C:\\x\\link", "\\??\\Volume{0b3e8d2c}\\", false, "\\\\?\\Volume{0b3e8d2c}\\"},
        {"C:\\x\\link", "\\??\\C:\\a\\.\\b\\..\\c", false, "\\\\?\\C:\\a\\c"},
        // Relative: from the link's folder, literal from then on.
        {"C:\\x\\link", "movie.avi", true, "\\\\?\\C:\\x\\movie.avi"},
        {"C:\\x\\y\\link", "..\\movie.avi", true, "\\\\?\\C:\\x\\movie.avi"},
        {"C:\\x\\link", "..\\..\\..\\movie.avi", true, "\\\\?\\C:\\movie.avi"},
        {"C:\\x\\link", "NUL", true, "\\\\?\\C:\\x\\NUL"},
        {"\\\\?\\C:\\x\\link", "sub/movie.avi", true, "\\\\?\\C:\\x\\sub\\movie.avi"},
        {"\\\\server\\share\\x\\link", "..\\..\\movie.avi", true, "\\\\?\\UNC\\server\\share\\movie.avi"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.link) + " -> " + c.target);
        EXPECT_EQ(linkTargetPath(QString::fromUtf8(c.link), QString::fromUtf8(c.target), c.relative),
                  QString::fromUtf8(c.named));
    }
}

// A reparse record as the system hands it over: tag, data length, reserved,
// the two names' offsets and lengths, a link's flags, then the names.
QByteArray reparseRecord(uint32_t tag, const QString &substitute, const QString &print, uint32_t flags)
{
    QByteArray names;
    for (const QString &name : {substitute, print}) {
        for (QChar c : name) {
            names.append(char(c.unicode() & 0xff));
            names.append(char(c.unicode() >> 8));
        }
    }
    QByteArray record;
    const auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            record.append(char((value >> (8 * i)) & 0xff));
    };
    const bool link = tag == kSymbolicLinkTag;
    put(tag, 4);
    put(uint32_t((link ? 12 : 8) + names.size()), 2);
    put(0, 2);
    put(0, 2);
    put(uint32_t(substitute.size() * 2), 2);
    put(uint32_t(substitute.size() * 2), 2);
    put(uint32_t(print.size() * 2), 2);
    if (link)
        put(flags, 4);
    return record + names;
}

TEST(WindowsNames, ALinksRecordGivesItsTargetAndWhetherItIsRelative)
{
    const auto link = linkTargetOf(reparseRecord(kSymbolicLinkTag, "\\??\\C:\\data\\é.avi", "C:\\data\\é.avi", 0));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->target, QString("\\??\\C:\\data\\é.avi"));
    EXPECT_FALSE(link->relative);

    const auto relative = linkTargetOf(reparseRecord(kSymbolicLinkTag, "..\\x.bin", "..\\x.bin", 1));
    ASSERT_TRUE(relative);
    EXPECT_EQ(relative->target, QString("..\\x.bin"));
    EXPECT_TRUE(relative->relative);

    const auto junction = linkTargetOf(reparseRecord(kJunctionTag, "\\??\\pipe\\name", "", 0));
    ASSERT_TRUE(junction);
    EXPECT_EQ(junction->target, QString("\\??\\pipe\\name"));
    EXPECT_FALSE(junction->relative);
    EXPECT_EQ(reparseTagOf(reparseRecord(kJunctionTag, "x", "", 0)), kJunctionTag);

    // Other records name no path; a cut record is not read past its end.
    EXPECT_FALSE(linkTargetOf(reparseRecord(kSocketTag, "x", "x", 0)));
    EXPECT_FALSE(linkTargetOf(reparseRecord(0x9000001A /* a cloud file */, "x", "x", 0)));
    const QString target = "\\??\\C:\\long\\target";
    const QByteArray whole = reparseRecord(kSymbolicLinkTag, target, "C:\\long\\target", 0);
    for (int cut : {0, 3, 12, 19, 20, 20 + 2 * int(target.size()) - 1}) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(linkTargetOf(whole.left(cut)));
    }

    EXPECT_TRUE(namesAnotherPath(kSymbolicLinkTag));
    EXPECT_TRUE(namesAnotherPath(kJunctionTag));
    EXPECT_FALSE(namesAnotherPath(kSocketTag));
    EXPECT_FALSE(namesAnotherPath(0x9000001A));
}

// On ReFS a file's id has 128 bits, and two files may share the lower 64: an
// unrelated file must not count as held.
TEST(WindowsNames, FilesWhoseIdsShareTheirLowerHalfAreDifferentFiles)
{
    unsigned char first[16] = {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 1};
    unsigned char second[16] = {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 2};
    const uint64_t volume = 0x1122334455667788;
    const FileIdentity a = identityFromFileId(volume, first).value();
    const FileIdentity b = identityFromFileId(volume, second).value();
    EXPECT_NE(a, b);
    EXPECT_EQ(a, identityFromFileId(volume, first));
    EXPECT_NE(a, identityFromFileId(volume + 1, first));
    EXPECT_EQ(a.file, 0x0807060504030201u);
    // An id of nothing but zeros or ones is the file system's "none": the
    // 64-bit index serves instead.
    unsigned char zeros[16] = {};
    unsigned char ones[16];
    std::fill(std::begin(ones), std::end(ones), 0xff);
    EXPECT_FALSE(identityFromFileId(volume, zeros));
    EXPECT_FALSE(identityFromFileId(volume, ones));

    FileClaim held(a, Hold::Writing);
    EXPECT_TRUE(isHeld(a));
    EXPECT_FALSE(isHeld(b));

    // Where only the 64-bit index is given, its two halves make the number.
    EXPECT_EQ(identityFromFileIndex(7, 0x01020304, 0x05060708), (FileIdentity{7, 0x0102030405060708, 0}));
    EXPECT_NE(identityFromFileIndex(7, 1, 2), identityFromFileIndex(7, 2, 1));
}

} // namespace
