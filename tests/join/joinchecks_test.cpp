/*
 * Tests the checks that precede a join on either page, called directly with a source list and a
 * target name and without a window. Each function returns the first failure it meets, made up of a
 * text, a message form and a flag that the target is a source, or nothing when the run may go on.
 * The two table tests fix the order and the exact texts with made-up paths. The last test works on
 * real files, because recognising one file under two paths takes the file system.
 */
#include "join/joinchecks.h"
#include "platform/system.h"
#include "support/temp_files.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using corvane::MessageForm;
using corvane::test::TempFolder;

namespace {

struct CheckCase {
    const char *what;
    QStringList sources;
    QString target;
    const char *message; // nullptr: every check passes
};

// The case's paths are written in POSIX form; the checks take them in the
// system's own (backslashes on Windows), as the dialogs hand them over.
QStringList native(const QStringList &paths)
{
    QStringList spelled;
    for (const QString &path : paths)
        spelled << QDir::toNativeSeparators(path);
    return spelled;
}

} // namespace

TEST(JoinChecks, AutoMergeChecksRunInOrderAndRefuseAMergedNameThatIsAPart)
{
    const QStringList two = {"/v/m.avi_part_1.avi", "/v/m.avi_part_2.avi"};
    // The first row breaks more than one rule and so fixes the order: with no sources and an empty
    // name, the number of parts is reported.
    const CheckCase cases[] = {
        {"nothing loaded", {}, "", "Nothing to join - only one part available ..."},
        {"one part", {"/v/m.avi_part_1.avi"}, "/v/m.avi", "Nothing to join - only one part available ..."},
        {"blank name", two, " \t", "Error - Missing Output File Name!"},
        {"no folder", two, "m.avi", "Error - Target File Path Not Specified! "},
        {"no extension", two, "/v/data", "Error - Target File Extension Missing! "},
        {"name is a part", {"/v/m.avi_part_12.avi", "/v/m.avi_part_22.avi"}, "/v/m.avi_part_12.avi",
         "Error - Output (merged) file is one of the parts! Joining would destroy that part before it is read."},
        {"all good", two, "/v/m.avi", nullptr},
    };
    for (const CheckCase &c : cases) {
        const auto failure = corvane::autoMergeCheck(native(c.sources), QDir::toNativeSeparators(c.target));
        // Must be an ASSERT: when a failure is expected but missing, the lines below would read an
        // empty optional.
        ASSERT_EQ(failure.has_value(), c.message != nullptr) << c.what;
        if (!failure)
            continue;
        EXPECT_EQ(failure->text, c.message) << c.what;
        EXPECT_EQ(failure->form, MessageForm::Plain) << c.what;
        // Stays false even for the row whose target is a part; this page reports that case by its
        // text alone.
        EXPECT_FALSE(failure->targetIsSource) << c.what;
    }
}

TEST(JoinChecks, JoinAnyChecksRunInOrderAndOnlyTheLastEmptiesTheTarget)
{
    const QStringList two = {"/d/a.bin", "/d/b.bin"};
    const char *sameAsSource = "One of the source files selected as target file. Please, select different target file!";
    // The first row's target is also its source, yet the number of sources is reported, so that
    // check comes first. "/d/B.bin" passes because the spelling differs in case and no such file
    // exists to compare.
    const CheckCase cases[] = {
        {"one source", {"/d/a.bin"}, "/d/a.bin",
         "You must provide at least 2 file names to be joined. Click \"Source Files\" button to add files ..."},
        {"blank target", two, "  ", "Please, Enter Target File Name!"},
        {"no folder", two, "out.bin",
         "Target File Path Not Specified! Please, enter the full path for the target file."},
        {"no extension", two, "/d/out",
         "Target File Extension Missing! Please, enter the extension of the target file."},
        {"target is the second source", two, "/d/b.bin", sameAsSource},
        {"case differs", two, "/d/B.bin", nullptr},
        {"exactly two, other target", two, "/d/out.bin", nullptr},
    };
    for (const CheckCase &c : cases) {
        const auto failure = corvane::joinAnyCheck(native(c.sources), QDir::toNativeSeparators(c.target));
        ASSERT_EQ(failure.has_value(), c.message != nullptr) << c.what;
        if (!failure)
            continue;
        EXPECT_EQ(failure->text, c.message) << c.what;
        // Compares the characters, not the pointers. The row with this text is the one that
        // expects an Error box and the flag that makes the page empty its target box.
        const bool last = QString(c.message) == sameAsSource;
        EXPECT_EQ(failure->form, last ? MessageForm::Error : MessageForm::Plain) << c.what;
        EXPECT_EQ(failure->targetIsSource, last) << c.what;
    }
}

TEST(JoinChecks, ATargetThatIsASourceUnderAnotherPathIsRefusedOnBothPages)
{
    TempFolder dir;
    const QString a = dir.write("a.bin", "a");
    const QString b = dir.write("b.bin", "b");
    // dir.path() ends with a separator, and back() reuses it, which gives the folder, then "." and
    // the separator, then b.bin: another spelling of the same file.
    QStringList spellings{dir.path() + "." + dir.path().back() + "b.bin"};
    // QFile::link makes a shortcut file on Windows, not a link.
    if (!corvane::kWindowsBuild) {
        ASSERT_TRUE(QFile::link(b, dir.file("link.bin")));
        spellings << dir.file("link.bin");
    }
    for (const QString &target : spellings) {
        EXPECT_TRUE(corvane::targetIsOneOf({a, b}, target)) << target.toStdString();
        const auto any = corvane::joinAnyCheck({a, b}, target);
        ASSERT_TRUE(any.has_value());
        EXPECT_TRUE(any->targetIsSource);
        // The merge page refuses the same target, but with its own text.
        const auto merge = corvane::autoMergeCheck({a, b}, target);
        ASSERT_TRUE(merge.has_value());
        EXPECT_EQ(merge->text, corvane::mergedNameIsPartText());
    }
    // A target that does not exist yet, or another existing file, is not a source.
    EXPECT_FALSE(corvane::targetIsOneOf({a, b}, dir.file("new.bin")));
    // Holds the same byte as b.bin, so the comparison must go by the file's identity and not by
    // its content.
    EXPECT_FALSE(corvane::targetIsOneOf({a, b}, dir.write("other.bin", "b")));
}
