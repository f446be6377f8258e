// The file behind the large-file text: kept open from its reading on, so
// the text and the pieces come from the file that was indexed, and every
// change on disk since then is seen.
#include "manualsplit/largetext.h"
#include "support/temp_files.h"

#include "platform/system.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <filesystem>
#include <functional>

using corvane::LargeText;

namespace {

QByteArray lines(char letter, int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += QByteArray(30, letter) + "\r\n";
    return text;
}

// A time of the last write that can be put back exactly.
const QDateTime kWritten = QDateTime::fromSecsSinceEpoch(1700000000);

void replaceByRename(const QString &path, const QByteArray &bytes)
{
    const QString saved = path + ".new";
    corvane::test::writeAll(saved, bytes);
    std::filesystem::rename(QFile::encodeName(saved).toStdString(), QFile::encodeName(path).toStdString());
}

TEST(SourceFile, ChangesOnDiskSinceTheReadingAreSeen)
{
    if (corvane::kWindowsBuild)
        GTEST_SKIP() << "Windows refuses to rename over a file that is held open";
    const struct {
        const char *name;
        std::function<void(const QString &)> change;
        bool unchanged;
        bool allThere;
    } cases[] = {
        {"untouched", [](const QString &) {}, true, true},
        {"read again by another program", [](const QString &p) { (void)corvane::test::readAll(p); }, true, true},
        {"shrunk", [](const QString &p) { ASSERT_TRUE(QFile::resize(p, 10)); }, false, false},
        {"grown", [](const QString &p) { ASSERT_TRUE(QFile::resize(p, 5000)); }, false, true},
        {"replaced by a rename", [](const QString &p) { replaceByRename(p, lines('z', 100)); }, false, true},
        {"touched, same size",
         [](const QString &p) {
             QFile file(p);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_TRUE(file.setFileTime(QFileInfo(p).lastModified().addSecs(-60), QFileDevice::FileModificationTime));
         },
         false, true},
        // Rewritten in place with as many bytes, its time of the last write
        // put back: only the change time tells.
        {"rewritten, same size, time put back",
         [](const QString &p) {
             // Past the coarse clock's tick that the reading fell into.
             QThread::msleep(50);
             QFile file(p);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_EQ(file.write(lines('b', 1)), 32);
             ASSERT_TRUE(file.flush());
             ASSERT_TRUE(file.setFileTime(kWritten, QFileDevice::FileModificationTime));
             file.close();
             ASSERT_EQ(QFileInfo(p).lastModified(), kWritten);
         },
         false, true},
        {"deleted", [](const QString &p) { ASSERT_TRUE(QFile::remove(p)); }, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A mapped file cannot be shortened on Windows.
        if (corvane::kWindowsBuild && !c.allThere)
            continue;
        corvane::test::TempFolder dir;
        const QString path = dir.write("source.txt", lines('a', 100));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(kWritten, QFileDevice::FileModificationTime));
        }
        LargeText text;
        text.loadFromFile(path);
        ASSERT_TRUE(text.sourceUnchanged());
        c.change(path);
        EXPECT_EQ(text.sourceUnchanged(), c.unchanged);
        EXPECT_EQ(text.bytesAllThere(), c.allThere);
    }
}

TEST(SourceFile, TheTextAndThePiecesComeFromTheFileThatWasRead)
{
    if (corvane::kWindowsBuild)
        GTEST_SKIP() << "Windows refuses to rename over a file that is held open";
    corvane::test::TempFolder dir;
    const QByteArray first = lines('a', 100);
    const QString path = dir.write("source.txt", first);
    LargeText text;
    text.loadFromFile(path);
    replaceByRename(path, lines('z', 100));

    EXPECT_EQ(text.lineText(1), QString(30, 'a'));
    corvane::FileStream piece = text.pieceSource();
    piece.seek(32);
    QByteArray read(64, '\0');
    ASSERT_EQ(piece.read(read.data(), read.size()), 64);
    EXPECT_EQ(read, first.mid(32, 64));
}

TEST(SourceFile, ReadingCountsItsBytesAndStopsWhenAsked)
{
    corvane::test::TempFolder dir;
    const QByteArray bytes = lines('a', 40000);
    const QString path = dir.write("source.txt", bytes);

    corvane::BackgroundJob::Progress progress;
    const corvane::LoadedText loaded = LargeText::readOpened(LargeText::openFile(path), &progress);
    // Every byte, and the few looked at first for a mark.
    EXPECT_GE(progress.done.load(), bytes.size());
    EXPECT_LE(progress.done.load(), bytes.size() + 4);
    EXPECT_EQ(loaded.indexed.index.size(), 40001);

    corvane::BackgroundJob::Progress stopped;
    stopped.stopRequested = true;
    EXPECT_THROW(LargeText::readOpened(LargeText::openFile(path), &stopped), corvane::JobStopped);
    EXPECT_EQ(stopped.done.load(), 0);
}

} // namespace
