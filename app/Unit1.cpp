// The main window's frame: creation, first show, page switching with its
// status hint, the menu and the close command.
#include "app/Unit1.h"

#include "app/pagehints.h"
#include "platform/guarded.h"
#include "widgets/pixelprogressbar.h"
#include "widgets/widgetfactory.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

// Initialisation order matters here: dropped_ wraps the caller's service and dialogs_ wraps
// dropped_, and the class declares them in that order. buildShell() comes first because it creates
// the tab sheets and the status label. FormCreate() follows the page builders, and the keyboard
// setup runs last, when the controls exist.
TForm1::TForm1(corvane::DialogService &dialogs, QWidget *parent)
    : QMainWindow(parent), dropped_(dialogs), dialogs_(dropped_)
{
    setObjectName(QStringLiteral("Form1"));
    setAcceptDrops(true);
    buildShell();
    buildMenu();
    buildAutoSplitPage();
    buildAutoMergePage();
    buildManualSplitPage();
    buildJoinAnyPage();
    buildManualJoinPage();
    FormCreate();
    setUpKeyboard();
}

TForm1::~TForm1() = default;

// Signals connected with on() arrive here, so a button, a menu item and a tab change all obey the
// same two refusals before their handler runs.
void TForm1::guarded(const std::function<void()> &handler)
{
    // Once asked to close during a run, the window takes no new command.
    if (closeRequestedDuringRun_)
        return;
    // Nothing starts while a run's bytes move: a command that comes without
    // input (an assistive tool pressing a button, say) waits for the run's
    // next processing of events.
    if (waitingForCopy_ > 0) {
        // The handler is stored as a copy. For commands from on() it holds the window pointer and
        // the member function by value, so it stays valid after the signal has returned.
        deferredCommands_.push_back(handler);
        return;
    }
    corvane::runGuarded(dialogs_, handler);
    // The handler may itself have been the run during which the close was requested, after the
    // check at the top had passed, so the request is looked at again here.
    closeIfRequestedDuringRun();
}

void TForm1::buildShell()
{
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Panel2 = corvane::ui::panel(central, QStringLiteral("Panel2"));
    auto *pageLayout = new QVBoxLayout(Panel2);
    pageLayout->setContentsMargins(4, 4, 4, 0);
    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setAccessibleName(QStringLiteral("Pages"));
    PageControl1->setStyleSheet(QStringLiteral("QTabBar::tab { min-height: 22px; }"));
    pageLayout->addWidget(PageControl1);

    // The order of the rows is the page index that selectPage(), the menu commands and pageHint()
    // rely on, and it differs from the numbers in the names: TabSheet2 is page 0 and TabSheet1 is
    // page 2. Moving a row means changing those users too.
    const struct {
        QWidget **sheet;
        const char *name;
        const char *caption;
    } sheets[] = {
        {&TabSheet2, "TabSheet2", "Auto-split on specified byte"},
        {&TabSheet5, "TabSheet5", "Auto Merge Files"},
        {&TabSheet1, "TabSheet1", "Manual Split Point"},
        {&TabSheet3, "TabSheet3", "Join (Any Files)"},
        {&TabSheet4, "TabSheet4", "Manual - Join (text files)"},
    };
    for (const auto &s : sheets) {
        *s.sheet = corvane::ui::panel(PageControl1, QString::fromLatin1(s.name));
        PageControl1->addTab(*s.sheet, QString::fromLatin1(s.caption));
    }
    // Connected only after the tabs are added: the first addTab() moves the current index from -1
    // to 0 and emits currentChanged, and the handler would then use StatusBar1, which is still
    // null at this point.
    on(PageControl1, &QTabWidget::currentChanged, &TForm1::PageControl1Change);

    Panel1 = corvane::ui::panel(central, QStringLiteral("Panel1"));
    Panel1->setFixedHeight(49);
    auto *buttons = new QHBoxLayout(Panel1);
    buttons->setContentsMargins(8, 8, 8, 8);
    BitBtn5 = corvane::ui::button(Panel1, QStringLiteral("BitBtn5"), QStringLiteral("Close"), QStringLiteral("window-close"));
    BitBtn7 = corvane::ui::button(Panel1, QStringLiteral("BitBtn7"), QStringLiteral("About"), QStringLiteral("help-about"));
    BitBtn6 = corvane::ui::button(Panel1, QStringLiteral("BitBtn6"), QStringLiteral("Help"), QStringLiteral("help-contents"));
    buttons->addWidget(BitBtn5);
    buttons->addWidget(BitBtn7);
    buttons->addWidget(BitBtn6);
    buttons->addStretch(1);
    // The focus order set here is Close, Help, About, while the layout shows Close, About, Help.
    // Each call places its second button right after its first, so the two calls form a chain.
    setTabOrder(BitBtn5, BitBtn6);
    setTabOrder(BitBtn6, BitBtn7);
    on(BitBtn5, &QPushButton::clicked, &TForm1::BitBtn5Click);
    on(BitBtn6, &QPushButton::clicked, &TForm1::BitBtn6Click);
    on(BitBtn7, &QPushButton::clicked, &TForm1::BitBtn7Click);

    // The stretch of 1 gives the pages all spare height; the button bar keeps its fixed 49 pixels.
    column->addWidget(Panel2, 1);
    column->addWidget(Panel1);
    setCentralWidget(central);

    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(StatusBar1, 1);
}

void TForm1::buildMenu()
{
    // The captions carry their mnemonics: Alt and the underlined letter open
    // a menu, the letter alone then chooses its item.
    File1 = menuBar()->addMenu(QStringLiteral("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    // The bool that triggered() carries is dropped in on(), so the handlers can take no arguments.
    auto item = [this](QMenu *menu, const char *name, const char *caption, void (TForm1::*handler)()) {
        QAction *action = menu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        on(action, &QAction::triggered, handler);
        return action;
    };
    Autosplit1 = item(File1, "Autosplit1", "&Auto-split", &TForm1::Autosplit1Click);
    AutoMerge1 = item(File1, "AutoMerge1", "Auto-&merge", &TForm1::AutoMerge1Click);
    File1->addSeparator();
    ManualSplitPoints1 = item(File1, "ManualSplitPoints1", "Manual &Split Points", &TForm1::ManualSplitPoints1Click);
    File1->addSeparator();
    JoinAnyFiles1 = item(File1, "JoinAnyFiles1", "&Join (Any Files)", &TForm1::JoinAnyFiles1Click);
    ManualJoinTextFiles1 =
        item(File1, "ManualJoinTextFiles1", "Manual Join (&Text Files)", &TForm1::ManualJoinTextFiles1Click);
    File1->addSeparator();
    // Exit shares the Close button's handler, so it asks the exit guard as well.
    Exit1 = item(File1, "Exit1", "E&xit", &TForm1::BitBtn5Click);

    Help1 = menuBar()->addMenu(QStringLiteral("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    HelpOnline1 = item(Help1, "HelpOnline1", "&Help ", &TForm1::BitBtn6Click);
    About1 = item(Help1, "About1", "&About", &TForm1::BitBtn7Click);
}

void TForm1::FormCreate()
{
    setWindowTitle(QStringLiteral("Maltrove Corvane Pro"));
    sizeWindow();
    SplitStarted = false;
    createTextViews();
    setExitGuard([this] { return manualSplitExitGuard(); });
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Show events also come when the window is hidden and shown again. The flag is set before the
    // call, so a failure inside FormShow() does not make it run a second time.
    if (!shownOnce_) {
        shownOnce_ = true;
        guarded([this] { FormShow(); });
    }
}

void TForm1::FormShow()
{
    raise();
    activateWindow();
    // Each bar is shown once on its page, so that it has its width when an
    // engine first reads it.
    for (corvane::PixelProgressBar *bar : {ProgressBar1, ProgressBar2, ProgressBar3}) {
        if (!bar)
            continue;
        // Blocks the tab widget until the end of this pass, so flipping through the pages leaves
        // the status hint alone.
        const QSignalBlocker quiet(PageControl1);
        for (int i = 0; i < PageControl1->count(); ++i)
            if (PageControl1->widget(i)->isAncestorOf(bar))
                PageControl1->setCurrentIndex(i);
        bar->setVisible(true);
        bar->setStep(10);
        bar->setPosition(1);
        // The maximum is the bar's width in pixels, which is why its page had to be made current
        // and the bar visible first.
        bar->setMaximum(bar->widthInPixels());
        bar->stepIt();
        bar->setVisible(false);
    }
    // The loop leaves the last bar's page current, so the first page is chosen again. Since
    // selectPage() is silent, the hint has to be written by a separate call.
    selectPage(0);
    PageControl1Change();
}

void TForm1::selectPage(int index)
{
    // Choosing a page from code does not raise the change notification.
    const QSignalBlocker quiet(PageControl1);
    PageControl1->setCurrentIndex(index);
}

// Reads the current index instead of taking one, so it serves both the tab signal and callers that
// have just used selectPage(). A tab change by the user passes through guarded(), so during a copy
// its hint waits too.
void TForm1::PageControl1Change()
{
    StatusBar1->setText(corvane::pageHint(PageControl1->currentIndex()));
}

QString TForm1::statusText() const { return StatusBar1->text(); }

// Each menu command pairs the silent page change with the hint update. Manual Split Points, for
// example, selects index 2, the sheet TabSheet1.
void TForm1::Autosplit1Click() { selectPage(0); PageControl1Change(); }
void TForm1::AutoMerge1Click() { selectPage(1); PageControl1Change(); }
void TForm1::ManualSplitPoints1Click() { selectPage(2); PageControl1Change(); }
void TForm1::JoinAnyFiles1Click() { selectPage(3); PageControl1Change(); }
void TForm1::ManualJoinTextFiles1Click() { selectPage(4); PageControl1Change(); }

bool TForm1::exitGuardAllows()
{
    // Calling an empty std::function would throw, hence the test first.
    return exitGuard_ ? exitGuard_() : true;
}

void TForm1::BitBtn5Click()
{
    // A refusal by the guard ends the command before close() is called, so the window gets no
    // close event from it.
    if (exitGuardAllows())
        close();
}
