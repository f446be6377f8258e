#include "help/Unit3.h"
#include "help/about.h"
#include "support/temp_files.h"

#include <QDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace corvane;

TEST(AboutText, NineteenPiecesExactly)
{
    const QString text = aboutText();
    const QString notice = QStringLiteral("Made by the Corvane developers, 2026.");
    EXPECT_EQ(text, "Maltrove Corvane Professional\r\nVersion 3.0\r\n\r\n" + notice + "\r\n\r\n     ");
    // One empty line between version and notice, one after the notice, and no
    // line break after the last piece.
    EXPECT_EQ(text.count("\r\n\r\n"), 2);
    EXPECT_FALSE(text.endsWith('\n'));
}

TEST(HelpAddress, FolderWithBlanksIsKeptAndTheProgramFolderComesFirst)
{
    test::TempFolder dir;
    const QString program = dir.path() + "Corvane Tools/";
    const QString data = dir.path() + "share data";
    ASSERT_TRUE(QDir().mkpath(program + "help"));
    ASSERT_TRUE(QDir().mkpath(data + "/corvane/help"));
    test::writeAll(data + "/corvane/help/index.html", "<p>data</p>");

    EXPECT_EQ(helpIndexCandidates(program, {data}),
              (QStringList{program + "help/index.html", data + "/corvane/help/index.html"}));
    // Only the data folder has the page: it is used.
    EXPECT_EQ(helpIndexAddress(program, {data}), QUrl::fromLocalFile(data + "/corvane/help/index.html"));
    // Beside the program wins once it is there.
    test::writeAll(program + "help/index.html", "<p>here</p>");
    const QUrl address = helpIndexAddress(program, {data});
    EXPECT_EQ(address, QUrl::fromLocalFile(program + "help/index.html"));
    EXPECT_TRUE(address.isLocalFile());
    // Neither: the address still names the page beside the program.
    EXPECT_EQ(helpIndexAddress(dir.path() + "nowhere/", {}), QUrl::fromLocalFile(dir.path() + "nowhere/help/index.html"));
}

TEST(HelpWindow, EachShowingStartsAtTheStartPage)
{
    TForm3 help;
    help.show();
    const QUrl start = help.WebBrowser1->source();
    EXPECT_EQ(start, TForm3::startPage());
    help.WebBrowser1->setSource(QUrl::fromLocalFile(QDir::tempPath() + "/other.html"));
    help.hide();
    help.show();
    EXPECT_EQ(help.WebBrowser1->source(), start);
    EXPECT_EQ(help.windowTitle(), "Help Info");
}
