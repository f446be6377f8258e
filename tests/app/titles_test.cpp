// Window titles are exactly the captions the program gives: the application
// sets no display name of its own, which the window system would append to
// every title ("Confirm — Corvane").
#include "app/applicationidentity.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <gtest/gtest.h>

TEST(WindowTitles, TheApplicationSetsNoDisplayNameToAppendToThem)
{
    const QString savedName = QCoreApplication::applicationName();
    corvane::setUpApplicationIdentity();
    EXPECT_EQ(QCoreApplication::applicationName(), "Corvane");
    EXPECT_EQ(QGuiApplication::desktopFileName(), "corvane");
    // A display name that was never set follows the application name.
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "probe");
    QCoreApplication::setApplicationName(savedName);
}
