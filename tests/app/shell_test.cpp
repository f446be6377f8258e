/*
 * Drives the main window through a scripted dialog object and checks its start size, page hints,
 * menus, buttons and closing. Sizing is tested in two layers: first the plain calculations from
 * screen, work area and frame to a size, then the object that applies them to a live widget as
 * frame margins become known. The window tests share a fixture that shows a fresh form, and they
 * compare its status text with one table of hints indexed by page. Handlers for modal windows have
 * to be registered before the click that opens them, because the click returns only after the
 * handler has run.
 */
#include "app/Unit1.h"
#include "app/outersizekeeper.h"
#include "app/pagehints.h"
#include "app/windowsizing.h"
#include "help/Unit3.h"
#include "help/about.h"
#include "support/scripted_dialogs.h"

#include "widgets/pixelprogressbar.h"

#include <QAction>
#include <QLabel>
#include <QTextBrowser>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QMoveEvent>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace corvane;

namespace {

struct Shell : ::testing::Test {
    // Declared before the form because members are built in order and the form takes the dialogs
    // in its constructor; the help window in turn takes the form.
    test::ScriptedDialogs dialogs;
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>(dialogs);
    TForm3 *help = new TForm3(form.get());

    void SetUp() override
    {
        form->setHelpWindow(help);
        form->show();
        // A fatal failure here makes the test framework skip the test body, so no test works on a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
};

// Indexed by page, in tab order. The blanks at the start and end belong to the text and are
// compared too.
const QString kHints[] = {
    " Auto-split -- Select the file that will be splitted and specify the number of bytes... ",
    "To Join Files Produced with Auto-Split Function... ",
    "Manual Split: Select the split-point and click \"Cut and Save\" Button",
    " Join Any Files -- merge any selected files into one single file... ",
    " Manual Join -- manually join text files ... ",
};

} // namespace

// The margin is 5 pixels on each side of the work area, not of the screen: a work area of 760 x
// 480 starting at x = 40 gives 750 x 470 at (45, 5). The 1024 x 768 and 1280 x 600 rows show that
// being small in one direction only still gives the fixed 924 x 600, with no position asked for.
TEST(WindowSizing, SmallScreensGetTheWorkAreaLessAMarginOthersAFixedSize)
{
    const struct {
        QSize screen;
        QRect work;
        QSize size;
        std::optional<QPoint> at;
    } cases[] = {
        {{1024, 600}, {0, 0, 1024, 570}, {1014, 560}, QPoint(5, 5)},
        {{800, 480}, {40, 0, 760, 480}, {750, 470}, QPoint(45, 5)},
        {{1024, 768}, {0, 0, 1024, 738}, {924, 600}, std::nullopt},
        {{1280, 600}, {0, 0, 1280, 570}, {924, 600}, std::nullopt},
        {{1920, 1080}, {0, 0, 1920, 1050}, {924, 600}, std::nullopt},
    };
    for (const auto &c : cases) {
        const WindowPlacement p = initialPlacement(c.screen, c.work);
        EXPECT_EQ(p.outerSize, c.size) << c.screen.width() << "x" << c.screen.height();
        EXPECT_EQ(p.topLeft, c.at) << c.screen.width() << "x" << c.screen.height();
    }
}

// Margins run left, top, right, bottom: 1014 - 4 - 4 = 1006 and 590 - 24 - 4 = 562. The second
// framed case has four different margins, so a mixed-up side would show.
TEST(WindowSizing, TheFrameIsPartOfTheOuterSize)
{
    EXPECT_EQ(clientSizeFor({1014, 590}, {}), QSize(1014, 590));
    EXPECT_EQ(clientSizeFor({1014, 590}, {4, 24, 4, 4}), QSize(1006, 562));
    EXPECT_EQ(clientSizeFor({924, 600}, {1, 30, 2, 3}), QSize(921, 567));
}

// A window whose frame the window manager reports only once it is shown.
struct FramedWindow : ::testing::Test {
    QWidget window;
    QMargins frame; // none until the window manager has framed the window
    // Reads the frame member at each call, so a test changes what is reported just by assigning to
    // it.
    OuterSizeKeeper::FrameMargins reported = [this](const QWidget &) { return frame; };

    // The window manager frames the window: the window moves into its frame.
    void frameIt(QMargins margins)
    {
        frame = margins;
        // Old and new position are the same: the event only signals that the frame may have
        // changed. It is delivered before sendEvent returns, so the size can be checked straight
        // afterwards.
        QMoveEvent moved(window.pos(), window.pos());
        QCoreApplication::sendEvent(&window, &moved);
    }
};

TEST_F(FramedWindow, TheWholeWindowGetsTheOuterSizeOnceItsFrameIsKnown)
{
    new OuterSizeKeeper(window, {QSize(1014, 590), QPoint(5, 5)}, reported);
    // With no margins reported yet, the window itself takes the full outer size.
    EXPECT_EQ(window.size(), QSize(1014, 590));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    frameIt({4, 24, 4, 4});
    EXPECT_EQ(window.size(), QSize(1006, 562));
    EXPECT_EQ(window.pos(), QPoint(5, 5)) << "the frame's top left corner";

    // Once only: what the user does afterwards stays.
    window.resize(600, 400);
    // Applied again, these margins would give 1012 x 588 instead of the user's 600 x 400.
    frameIt({1, 1, 1, 1});
    EXPECT_EQ(window.size(), QSize(600, 400));
}

TEST_F(FramedWindow, AFrameReportedFromItsFirstOnePixelSizeIsNoFrameYet)
{
    // What Qt reports for a moment on X11 while the window manager frames
    // the window (seen under openbox): the frame's 1 x 1 pixel less the
    // window's size.
    new OuterSizeKeeper(window, {QSize(1014, 590), QPoint(5, 5)}, reported);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The margins are 1 - 1014 = -1013 and 1 - 590 = -589. Subtracting them as a real frame would
    // blow the window up to 2027 x 1179. They must also not use up the single adjustment, which
    // the real frame below still needs: 1014 - 2 = 1012 and 590 - 25 = 565.
    frameIt({0, 0, -1013, -589});
    EXPECT_EQ(window.size(), QSize(1014, 590));
    frameIt({1, 20, 1, 5});
    EXPECT_EQ(window.size(), QSize(1012, 565));
}

TEST_F(FramedWindow, AFrameKnownBeforeTheWindowShowsIsTakenAtOnce)
{
    frame = QMargins(2, 20, 2, 2);
    new OuterSizeKeeper(window, {QSize(924, 600), std::nullopt}, reported);
    // Checked without showing the window or sending a move: 924 - 4 = 920 and 600 - 22 = 578.
    EXPECT_EQ(window.size(), QSize(920, 578));
}

TEST_F(FramedWindow, AWindowMaximisedBeforeItsFrameIsKnownStaysSo)
{
    new OuterSizeKeeper(window, {QSize(924, 600), std::nullopt}, reported);
    window.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QSize maximised = window.size();
    // Fitting to this frame would shrink the window to 916 x 572 and undo the maximising.
    frameIt({4, 24, 4, 4});
    EXPECT_EQ(window.size(), maximised);
}

TEST(PageHints, ExactToTheBlankAndEmptyForOtherIndexes)
{
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pageHint(i), kHints[i]);
    // The indexes just outside both ends; -1 is also what a tab widget reports when it has no
    // current page.
    EXPECT_EQ(pageHint(-1), "");
    EXPECT_EQ(pageHint(5), "");
}

TEST_F(Shell, OpensOnTheFirstPageWithItsHintAndTheFixedCaptions)
{
    EXPECT_EQ(form->windowTitle(), "Maltrove Corvane Pro");
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The expected size is worked out from the screen the test runs on, so the check holds on
    // small and large screens alike.
    EXPECT_EQ(form->frameGeometry().size(), initialPlacement(screen->size(), screen->availableGeometry()).outerSize);
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    EXPECT_EQ(form->statusText(), kHints[0]);
    const QStringList tabs{"Auto-split on specified byte", "Auto Merge Files", "Manual Split Point",
                           "Join (Any Files)", "Manual - Join (text files)"};
    for (int i = 0; i < tabs.size(); ++i)
        EXPECT_EQ(form->PageControl1->tabText(i), tabs[i]);
    // The numbers in the sheet names do not follow the tab order, so the first and last page are
    // pinned by pointer.
    EXPECT_EQ(form->PageControl1->widget(0), form->TabSheet2);
    EXPECT_EQ(form->PageControl1->widget(4), form->TabSheet4);
    // The bars were shown once for their width and are hidden again.
    EXPECT_TRUE(form->ProgressBar1->isHidden());
    EXPECT_TRUE(form->ProgressBar3->isHidden());
}

TEST_F(Shell, MenuCaptionsInOrder)
{
    // The captions as the menus show them: a mnemonic's "&" only underlines its letter.
    const auto shown = [](QString caption) { return caption.remove('&'); };
    QStringList file;
    for (QAction *a : form->File1->actions())
        file << (a->isSeparator() ? QStringLiteral("-") : shown(a->text()));
    EXPECT_EQ(file, (QStringList{"Auto-split", "Auto-merge", "-", "Manual Split Points", "-", "Join (Any Files)",
                                 "Manual Join (Text Files)", "-", "Exit"}));
    QStringList help;
    for (QAction *a : form->Help1->actions())
        help << shown(a->text());
    // The blank after "Help" is part of the caption.
    EXPECT_EQ(help, (QStringList{"Help ", "About"}));
    EXPECT_EQ(shown(form->File1->title()), "File");
    EXPECT_EQ(shown(form->Help1->title()), "Help");
}

TEST_F(Shell, EveryWayOfSwitchingPagesGivesThatPagesHint)
{
    // In page order, so that an index serves for the action, the page and the hint.
    QAction *menu[] = {form->Autosplit1, form->AutoMerge1, form->ManualSplitPoints1, form->JoinAnyFiles1,
                       form->ManualJoinTextFiles1};
    for (int i : {3, 1, 4, 0, 2, 2}) { // the last repeats the page already shown
        // Clearing first keeps a leftover hint from passing the check. This matters for the
        // repeated page 2: the tab widget signals no change there, so the hint has to come from
        // the menu action itself.
        form->StatusBar1->clear();
        menu[i]->trigger();
        EXPECT_EQ(form->PageControl1->currentIndex(), i);
        EXPECT_EQ(form->statusText(), kHints[i]);
    }

    QTabBar *tabs = form->PageControl1->tabBar();
    for (int i : {4, 1, 3}) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
        EXPECT_EQ(form->PageControl1->currentIndex(), i);
        EXPECT_EQ(form->statusText(), kHints[i]);
    }

    tabs->setFocus();
    // Starts from page 3, where the last click ended, steps on to 4 and then back to 3.
    QTest::keyClick(tabs, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(form->PageControl1->currentIndex(), 4);
    EXPECT_EQ(form->statusText(), kHints[4]);
    // Qt reports Tab with Shift held as Key_Backtab.
    QTest::keyClick(tabs, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form->PageControl1->currentIndex(), 3);
    EXPECT_EQ(form->statusText(), kHints[3]);
}

TEST_F(Shell, CloseCommandAsksTheGuardAndOnlyClosesWhenAllowed)
{
    int asked = 0;
    // This guard refuses, so the button and the menu entry must each ask once and leave the window
    // open.
    form->setExitGuard([&] { ++asked; return false; });
    form->BitBtn5->click();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(form->isVisible());
    form->Exit1->trigger();
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(form->isVisible());

    form->setExitGuard([&] { ++asked; return true; });
    form->Exit1->trigger();
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Shell, ClosingTheWindowItselfDoesNotAskTheGuard)
{
    int asked = 0;
    // The guard would refuse if asked, so the window closing shows that it was bypassed as well as
    // not counted.
    form->setExitGuard([&] { ++asked; return false; });
    form->close();
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Shell, BottomBarOrderAndTabOrder)
{
    EXPECT_EQ(form->BitBtn5->text(), "Close");
    EXPECT_EQ(form->BitBtn7->text(), "About");
    EXPECT_EQ(form->BitBtn6->text(), "Help");
    EXPECT_LT(form->BitBtn5->x(), form->BitBtn7->x());
    EXPECT_LT(form->BitBtn7->x(), form->BitBtn6->x());
    // The keyboard order differs from the order on screen: Close, Help, About against Close,
    // About, Help from left to right.
    EXPECT_EQ(form->BitBtn5->nextInFocusChain(), form->BitBtn6);
    EXPECT_EQ(form->BitBtn6->nextInFocusChain(), form->BitBtn7);
}

TEST_F(Shell, HelpAndAboutFromTheButtonsAndTheMenu)
{
    QUrl shown;
    // One handler for each of the two openings below, by button and by menu. Each runs while the
    // help window is up, and its 0 is the result of the modal call.
    for (int i = 0; i < 2; ++i)
        dialogs.onModal([&](QObject &window) {
            EXPECT_EQ(&window, help);
            shown = help->WebBrowser1->source();
            return 0;
        });
    form->BitBtn6->click();
    form->HelpOnline1->trigger();
    EXPECT_EQ(dialogs.modalCount, 2);
    EXPECT_EQ(shown, TForm3::startPage());
    EXPECT_EQ(help->windowTitle(), "Help Info");

    form->BitBtn7->click();
    form->About1->trigger();
    // Stops the test unless both ways gave a message; the loop alone would pass on an empty list.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    for (const auto &m : dialogs.messages) {
        EXPECT_EQ(m.form, MessageForm::Information);
        EXPECT_EQ(m.caption, "Information");
        EXPECT_EQ(m.text, aboutText());
    }
}
