#include "platform/paths.h"

#include <gtest/gtest.h>

namespace {

using namespace corvane::path;

// Each case is written once in Windows form; the POSIX form is the same text
// with every backslash turned into a slash (cases with a drive colon are
// Windows-only, since a colon is an ordinary character on POSIX).
struct PathCase {
    const char *path;
    const char *folder;
    const char *name;
    const char *ext;
    bool windowsOnly = false;
};

const PathCase pathCases[] = {
    {"C:\\data\\movie.avi", "C:\\data\\", "movie.avi", ".avi"},
    {"\\data\\movie.avi", "\\data\\", "movie.avi", ".avi"},
    {"movie.avi", "", "movie.avi", ".avi"},
    {"a.tar.gz", "", "a.tar.gz", ".gz"},
    {"C:\\v1.2\\notes", "C:\\v1.2\\", "notes", ""},
    {"C:\\data\\README", "C:\\data\\", "README", ""},
    {"C:\\data\\name.", "C:\\data\\", "name.", "."},
    {"C:\\data\\.hidden", "C:\\data\\", ".hidden", ".hidden"},
    {"C:\\data\\", "C:\\data\\", "", ""},
    {"\\", "\\", "", ""},
    {"", "", "", ""},
    {"C:\\x_part_1\\a.txt_part_1.txt", "C:\\x_part_1\\", "a.txt_part_1.txt", ".txt"},
    {"C:movie.avi", "C:", "movie.avi", ".avi", true},
    {"C:", "C:", "", "", true},
    {"D:\\v.1:name", "D:\\v.1:", "name", "", true},
};

// The case text in the form of the given rules: backslashes become the rules'
// delimiter.
QString inForm(const char *windows, const Rules &rules)
{
    return QString::fromLatin1(windows).replace(QLatin1Char('\\'), rules.delimiter);
}

const Rules *const bothRuleSets[] = {&windowsRules(), &posixRules()};

TEST(PathParts, FolderNameAndExtension)
{
    for (const Rules *rules : bothRuleSets) {
        for (const PathCase &c : pathCases) {
            if (c.windowsOnly && rules != &windowsRules())
                continue;
            const QString path = inForm(c.path, *rules);
            SCOPED_TRACE((rules->delimiter + QStringLiteral(" rules: ") + path).toStdString());
            EXPECT_EQ(extractFilePath(path, *rules), inForm(c.folder, *rules));
            EXPECT_EQ(extractFileName(path, *rules), inForm(c.name, *rules));
            EXPECT_EQ(extractFileExt(path, *rules), inForm(c.ext, *rules));
        }
    }
}

TEST(PathParts, EachRuleSetIgnoresTheOtherSeparators)
{
    // POSIX: backslash and colon are ordinary name characters.
    const QString windowsText = QStringLiteral("C:\\v1.2\\notes");
    EXPECT_EQ(extractFilePath(windowsText, posixRules()), QString());
    EXPECT_EQ(extractFileExt(windowsText, posixRules()), QStringLiteral(".2\\notes"));
    // Windows: the slash is an ordinary name character.
    const QString posixText = QStringLiteral("/data/movie.avi");
    EXPECT_EQ(extractFilePath(posixText, windowsRules()), QString());
    EXPECT_EQ(extractFileName(posixText, windowsRules()), posixText);
}

struct DelimiterCase {
    const char *folder;
    const char *joined;
    bool endsWithSeparator;
    bool windowsOnly = false;
};

const DelimiterCase delimiterCases[] = {
    {"D:\\out", "D:\\out\\", false},
    {"D:\\out\\", "D:\\out\\", true},
    {"D:\\", "D:\\", true},
    {"\\", "\\", true},
    {"out", "out\\", false},
    {"", "\\", false},
    // A drive name ends with a separator but still gets its backslash, so that
    // a name joined to it lands in the drive's root, not its current folder.
    {"D:", "D:\\", true, true},
};

TEST(TrailingDelimiter, AddedOnlyWhenMissing)
{
    for (const Rules *rules : bothRuleSets) {
        for (const DelimiterCase &c : delimiterCases) {
            if (c.windowsOnly && rules != &windowsRules())
                continue;
            const QString folder = inForm(c.folder, *rules);
            SCOPED_TRACE((rules->delimiter + QStringLiteral(" rules: ") + folder).toStdString());
            EXPECT_EQ(includeTrailingDelimiter(folder, *rules), inForm(c.joined, *rules));
            EXPECT_EQ(endsWithSeparator(folder, *rules), c.endsWithSeparator);
        }
    }
}

TEST(NativeSpelling, WindowsShowsEverySeparatorAsABackslashAndPosixKeepsTheName)
{
    const struct {
        const char *path;
        const char *windows;
    } cases[] = {
        {"C:\\data\\out/movie.avi", "C:\\data\\out\\movie.avi"},
        {"C:/data/out/", "C:\\data\\out\\"},
        {"//server/share/a.bin", "\\\\server\\share\\a.bin"},
        {"C:\\data\\movie.avi", "C:\\data\\movie.avi"},
        {"movie.avi", "movie.avi"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(nativeSpelling(QString::fromLatin1(c.path), windowsRules()), QString::fromLatin1(c.windows)) << c.path;
        // On POSIX a backslash is part of a name.
        EXPECT_EQ(nativeSpelling(QString::fromLatin1(c.path), posixRules()), QString::fromLatin1(c.path)) << c.path;
    }
}

TEST(NativeRules, MatchTheBuildPlatform)
{
#ifdef _WIN32
    EXPECT_EQ(&nativeRules(), &windowsRules());
#else
    EXPECT_EQ(&nativeRules(), &posixRules());
#endif
}

TEST(Trim, RemovesControlCharactersAndBlanksOnly)
{
    const struct {
        QString text;
        QString trimmed;
    } cases[] = {
        {QStringLiteral("  a b  "), QStringLiteral("a b")},
        {QStringLiteral("\t\r\n x \x1f"), QStringLiteral("x")},
        {QString(QChar(0)) + QStringLiteral("x") + QChar(0), QStringLiteral("x")},
        {QStringLiteral(" \t "), QString()},
        {QString(), QString()},
        // Other Unicode spaces and code 127 are kept.
        {QString(QChar(0xA0)) + QStringLiteral("x "), QString(QChar(0xA0)) + QStringLiteral("x")},
        {QStringLiteral("x\x7f"), QStringLiteral("x\x7f")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(trim(c.text), c.trimmed);
    }
}

} // namespace
