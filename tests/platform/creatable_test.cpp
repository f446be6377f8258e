// The question asked before a join deletes or writes anything: can a file be
// made at the target's path? Answered with the create's own failure, and
// without leaving anything in the folder.
#include "platform/creatable.h"
#include "platform/system.h"
#include "support/error_text.h"
#include "support/temp_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::errorOf;
using corvane::test::TempFolder;

TEST(Creatable, AWritableFolderPassesAndKeepsItsEntries)
{
    TempFolder dir;
    dir.write("old.bin", "old");
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    EXPECT_EQ(errorOf([&] { refuseIfCannotCreate(dir.file("new.bin")); }), QString());
    EXPECT_EQ(errorOf([&] { refuseIfCannotCreate(dir.file("old.bin")); }), QString());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before);
    EXPECT_EQ(test::readAll(dir.file("old.bin")), "old");
}

TEST(Creatable, AMissingFolderOrAFileInItsPlaceIsRefusedAsTheCreateWouldBe)
{
    TempFolder dir;
    const QChar separator = dir.path().back();
    const QString inMissing = dir.file("missing") + separator + "new.bin";
    EXPECT_EQ(errorOf([&] { refuseIfCannotCreate(inMissing); }),
              "Cannot create file \"" + inMissing + "\". " + test::missingFolderReason());
    dir.write("plain.txt", "x");
    const QString underAFile = dir.file("plain.txt") + separator + "new.bin";
    const QString refusal = errorOf([&] { refuseIfCannotCreate(underAFile); });
    EXPECT_TRUE(refusal.startsWith("Cannot create file \"" + underAFile + "\". ")) << refusal.toStdString();
    if (!kWindowsBuild) {
        EXPECT_EQ(refusal, "Cannot create file \"" + underAFile + "\". " + systemReason(ENOTDIR));
    }
}

// A folder that takes no new file: nothing can be made there, but a writable
// file that stands there can still be emptied and written in place.
TEST(Creatable, AFolderWithoutWriteAccessRefusesANewFileButNotAWritableOldOne)
{
    if (kWindowsBuild)
        GTEST_SKIP() << "folder access is set by access lists on Windows";
    TempFolder dir;
    const QString folder = dir.folder("locked");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString writable = dir.write("locked/writable.bin", "w");
    const QString readOnly = dir.write("locked/readonly.bin", "r");
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner));
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const bool rightsIgnorePermissions = QFileInfo(folder).isWritable();
    if (!rightsIgnorePermissions) {
        EXPECT_EQ(errorOf([&] { refuseIfCannotCreate(folder + "new.bin"); }),
                  "Cannot create file \"" + folder + "new.bin\". " + systemReason(EACCES));
        EXPECT_EQ(errorOf([&] { refuseIfCannotCreate(writable); }), QString());
        EXPECT_EQ(errorOf([&] { refuseIfCannotCreate(readOnly); }),
                  "Cannot create file \"" + readOnly + "\". " + systemReason(EACCES));
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (rightsIgnorePermissions)
        GTEST_SKIP() << "running with rights that ignore permissions";
}
