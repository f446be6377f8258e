/*
 * Checks where the busy dialog appears, what it shows and how it takes a cancel. The placement
 * arithmetic is tested as a plain function on fixed rectangles, the rest on a real dialog over a
 * main window that the fixture has shown. A cancel is just a flag on the dialog: it stays up,
 * hiding it keeps the flag and the next show clears it, so a caller has to read the flag before
 * showing the dialog again. The first show also settles the position, which later shows keep.
 */
#include "split/Unit5.h"
#include "split/busyplacement.h"
#include "widgets/progresslinelabel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct BusyDialog : ::testing::Test {
    QMainWindow main;
    // Owned by its parent, so it is deleted with the main window and needs no delete here. It must
    // stay declared after main, whose address it takes.
    TForm5 *busy = new TForm5(&main);

    void SetUp() override
    {
        main.setGeometry(200, 150, 700, 500);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    }
};

} // namespace

TEST(BusyPlacement, CentredOverTheMainWindowButNotOffTheDesktop)
{
    const QRect desktop(0, 0, 1920, 1080);
    const QSize dialog(329, 44);
    // Half the difference of the sizes is added to the window's corner: (924 - 329) / 2 = 297 and
    // (600 - 44) / 2 = 278.
    EXPECT_EQ(corvane::centredOver({100, 50, 924, 600}, dialog, desktop), QPoint(100 + 297, 50 + 278));
    // Odd differences are truncated.
    EXPECT_EQ(corvane::centredOver({0, 0, 330, 47}, dialog, desktop), QPoint(0, 1));
    // A window partly left of or above the desktop.
    EXPECT_EQ(corvane::centredOver({-800, -500, 924, 600}, dialog, desktop), QPoint(0, 0));
    // The desktop may start at negative coordinates, so the limit is its own corner, not zero: x =
    // -503 lies inside and stays, while y = -500 + 278 = -222 is raised to -200.
    EXPECT_EQ(corvane::centredOver({-800, -500, 924, 600}, dialog, {-1920, -200, 3840, 1280}),
              QPoint(-800 + 297, -200));
}

TEST_F(BusyDialog, IsAFramelessOnTopWindowWithItsTextsAndSize)
{
    EXPECT_EQ(busy->objectName(), "Form5");
    EXPECT_EQ(busy->windowTitle(), "Working...");
    EXPECT_TRUE(busy->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(busy->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(busy->Label1->text(), "Please, wait ...");
    EXPECT_EQ(busy->Label1->pos(), QPoint(14, 15));
    EXPECT_EQ(busy->BitBtn1->text(), "Cancel");
    EXPECT_FALSE(busy->BitBtn1->icon().isNull());
    // The progress line under the wait text makes the dialog taller, and
    // wider where a long line needs it; Cancel keeps its place at the right.
    const QSize size = busy->size();
    EXPECT_GE(size.width(), 329);
    EXPECT_GT(size.height(), 44);
    EXPECT_EQ(busy->minimumSize(), size);
    EXPECT_EQ(busy->maximumSize(), size);
    // The button keeps a margin of 12 pixels at the right, 112 - 100, whatever width the progress
    // line asks for.
    EXPECT_EQ(busy->BitBtn1->geometry(), QRect(size.width() - 112, 7, 100, 26));
    const QRect line = busy->ProgressLine->geometry();
    EXPECT_GE(line.top(), busy->BitBtn1->geometry().bottom());
    EXPECT_LE(line.bottom(), size.height());
    EXPECT_EQ(busy->ProgressLine->line(), "");
    const QString longLine =
        QStringLiteral("Part 1492 of 1492 \u00b7 1.373 GB of 2.001 GB \u00b7 20.5 MB/s \u00b7 about 1 h 59 min left");
    EXPECT_LE(busy->ProgressLine->fontMetrics().horizontalAdvance(longLine), line.width());
    EXPECT_FALSE(busy->isVisible());
    EXPECT_FALSE(busy->AbortRequested);
}

TEST_F(BusyDialog, CancelAndEscSetTheRequestAndLeaveTheDialogUpShowingClearsIt)
{
    busy->show();
    EXPECT_FALSE(busy->AbortRequested);
    busy->BitBtn1->click();
    EXPECT_TRUE(busy->AbortRequested);
    EXPECT_TRUE(busy->isVisible());

    // The request outlives a hide and is cleared by the next show.
    busy->close();
    EXPECT_FALSE(busy->isVisible());
    EXPECT_TRUE(busy->AbortRequested);
    busy->show();
    EXPECT_FALSE(busy->AbortRequested);

    QTest::keyClick(busy, Qt::Key_Escape);
    EXPECT_TRUE(busy->AbortRequested);
    EXPECT_TRUE(busy->isVisible());
}

TEST_F(BusyDialog, IsCentredOverTheMainWindowTheFirstTimeOnly)
{
    const QRect frame = main.frameGeometry();
    busy->show();
    const QPoint first = busy->pos();
    EXPECT_EQ(first, corvane::centredOver(frame, busy->size(), main.screen()->virtualGeometry()));
    busy->hide();

    // Centring again would shift the dialog by the same 120 and 60, so an unchanged position shows
    // that the second show did not place it.
    main.move(main.pos() + QPoint(120, 60));
    busy->show();
    EXPECT_EQ(busy->pos(), first);
}
