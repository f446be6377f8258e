// Which paths name the system's bytes faithfully once the toolkit has turned
// them into text: any valid name does; a name with bytes that are not UTF-8
// does not, nor does anything inside a folder so named, nor a text that two
// entries of a folder read as.
#include "platform/filenames.h"
#include "support/special_files.h"
#include "support/temp_files.h"

#include <gtest/gtest.h>

using corvane::nameIsRepresentable;
namespace test = corvane::test;

namespace {

const QChar kReplacement = QChar::ReplacementCharacter;

TEST(RepresentableNames, TellNamesThatSurviveFromNamesThatDoNot)
{
    if (!test::specialFilesExist())
        GTEST_SKIP() << "file names here are not bytes";
    test::TempFolder dir;
    const QString latin1 = test::makeFileNamedByBytes(dir.path(), "caf\xe9.txt", "x");
    const QString twoBadBytes = test::makeFileNamedByBytes(dir.path(), "two\xe9\xe8.txt", "x");
    const QString badFolder = test::makeFolderNamedByBytes(dir.path(), "d\xe9");
    const QString twinBytes = test::makeFileNamedByBytes(dir.path(), "twin\xe9.txt", "x");
    ASSERT_FALSE(latin1.isEmpty() || twoBadBytes.isEmpty() || badFolder.isEmpty() || twinBytes.isEmpty());
    ASSERT_EQ(latin1, dir.file(QStringLiteral("caf") + kReplacement + ".txt"));

    const struct {
        QString path;
        bool representable;
    } cases[] = {
        {dir.file("plain.txt"), true},
        {dir.write(QStringLiteral("caf\u00e9 \u6587.txt"), "x"), true},
        {dir.path(), true},
        // A name that really holds U+FFFD, and a new name with it that no
        // entry reads as.
        {dir.write(QStringLiteral("real") + kReplacement + ".txt", "y"), true},
        {dir.file(QStringLiteral("new") + kReplacement + ".bin"), true},
        {latin1, false},
        {twoBadBytes, false},
        // However many U+FFFD a decoder puts for the bad bytes.
        {dir.file(QStringLiteral("two") + kReplacement + ".txt"), false},
        {badFolder, false},
        {badFolder + "/inside.bin", false},
        {badFolder + "/", false},
        // A real U+FFFD name beside bytes read as the same text: either may be meant.
        {dir.write(QStringLiteral("twin") + kReplacement + ".txt", "y"), false},
        {QStringLiteral("relative") + kReplacement + "/x.bin", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(nameIsRepresentable(c.path), c.representable) << c.path.toStdString();
}

} // namespace
