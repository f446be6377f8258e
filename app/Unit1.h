#pragma once
// The main window: the five pages, the menu, the bottom bar and the status
// hint. Each page's controls and handlers are declared here; the handlers are
// defined in the folder of their subsystem (split/, join/, text/, help/) and
// stay thin glue over logic that is tested on its own.
#include "app/droppedfiles.h"
#include "app/heldinput.h"
#include "app/representablenames.h"
#include "app/progressline.h"
#include "app/runnotices.h"
#include "platform/desktopnotifier.h"
#include "platform/dialogservice.h"
#include "platform/filestream.h"
#include "join/joinengine.h"
#include "split/partplan.h"
#include "platform/copyworker.h"
#include "platform/unitofwork.h"
#include "widgets/reorderlist.h"

#include <QMainWindow>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QBoxLayout;
class QTimer;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class QFrame;
class QMimeData;

namespace corvane {
class FocusReturn;
struct LoadedText;
class PixelProgressBar;
class ProgressLineLabel;
class LargeTextView;
class EditorView;
class EditorText;
} // namespace corvane
namespace corvane::cli {
struct WindowOpening;
} // namespace corvane::cli

class TForm3;
class TForm5;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(corvane::DialogService &dialogs, QWidget *parent = nullptr);
    ~TForm1() override;

    corvane::DialogService &dialogs() { return dialogs_; }

    // What the window shows of a run besides its bar: its page (greyed once
    // a close waits for the run) and the line that tells how far it is.
    struct RunView {
        corvane::RunKind kind = corvane::RunKind::Join;
        QWidget *page = nullptr;
        corvane::ProgressLineLabel *line = nullptr;
    };
    // Marks a split or join as running for its lifetime; while one runs its
    // progress line is brought up to date a few times a second.
    class RunInProgress {
    public:
        explicit RunInProgress(TForm1 &form);
        RunInProgress(TForm1 &form, const RunView &view);
        ~RunInProgress();
        RunInProgress(const RunInProgress &) = delete;
        RunInProgress &operator=(const RunInProgress &) = delete;
        // The engine's progress, which it keeps up to date while it runs;
        // forgotten once the engine has returned.
        void follow(const corvane::RunProgress &progress) { progress_ = &progress; }
        void forgetProgress() { progress_ = nullptr; }

    private:
        friend class TForm1;
        TForm1 &form_;
        RunInProgress *outer_;
        RunView view_;
        corvane::ProgressLineFollower follower_;
        const corvane::RunProgress *progress_ = nullptr;
        // The focus goes back to the control that started the run.
        std::unique_ptr<corvane::FocusReturn> focusReturn_;
    };
    // Where the innermost running split or join stands (unit k of n, bytes
    // done of all); nothing while none runs. Up to date within a fraction of
    // a second while a part or source is copied.
    const corvane::RunProgress *runProgress() const
    {
        return innermostRun_ ? innermostRun_->progress_ : nullptr;
    }
    // A request to close the window while a split or join runs is taken at
    // once and held until the run is over: a split stops at its next part
    // boundary as on Cancel, a join runs to its end; then the window closes
    // and the program ends. Meanwhile the window starts no new command.
    bool closeRequestedDuringRun() const { return closeRequestedDuringRun_; }
    // A part or source is being copied: commands given now wait for its end.
    bool waitingForCopyDuringRun() const { return waitingForCopy_ > 0; }
    // Brings the innermost run's progress line up to date; runs every
    // quarter of a second while a run goes on.
    void showRunProgress();
    // The moments the progress lines measure the speed with (tests set
    // their own clock).
    void setRunClock(std::function<std::chrono::milliseconds()> clock) { runClock_ = std::move(clock); }
    // Waits for a copy of a run on its worker: the windows repaint, follow
    // resizes and answer the desktop (its close request too), while user
    // input is held for the run's next processing of events; `progress`
    // runs every few hundredths of a second with the bytes done.
    void waitForCopyDuringRun(corvane::ThreadWork &copy, const std::function<void(int64_t done)> &progress);
    // Processes all pending events between two units of a run and at its
    // end, before anything is enabled again: the input held while the last
    // copy ran first, in its order, then the commands that came meanwhile.
    void processEventsDuringRun();
    // How the workers step through a copy (tests make the steps small and
    // hold the worker between two).
    const corvane::CopySteps &copySteps() const { return copySteps_; }
    void setCopySteps(const corvane::CopySteps &steps) { copySteps_ = steps; }

    // Long runs that end while none of the program's windows is active are
    // told through the desktop's notifications; none are sent until a
    // notifier is set.
    void setNotifier(corvane::DesktopNotifier *notifier) { notifier_ = notifier; }
    void setNoticeAfter(std::chrono::milliseconds after) { noticeAfter_ = after; }
    // Whether one of the program's windows is active: the user looks at it.
    static bool programActive();
    // Tells the desktop how a run that began at `started` ended, when it took
    // long and the program was not active as it ended.
    void noticeIfUnseen(std::chrono::steady_clock::time_point started, bool activeAtEnd,
                        const corvane::RunNotice &notice);

    // The files the program was started with: their page is shown and its
    // open command takes them, as if its file dialog had returned them. A
    // file that cannot be read is named in the failure report instead
    // (app/form1_arguments.cpp).
    void openAtStart(const corvane::cli::WindowOpening &opening);

    // The other windows created at start-up.
    void setHelpWindow(TForm3 *form) { Form3 = form; }
    void setBusyDialog(TForm5 *form) { Form5 = form; }

    // The status bar's simple text.
    QString statusText() const;
    // The exit guard consulted by the close command; the manual split page
    // installs its own at creation. Until one is set the answer is yes.
    bool exitGuardAllows();
    void setExitGuard(std::function<bool()> guard) { exitGuard_ = std::move(guard); }

    // ---- Application shell ----
    void FormCreate();
    void FormShow();
    void PageControl1Change();
    void Autosplit1Click();
    void AutoMerge1Click();
    void ManualSplitPoints1Click();
    void JoinAnyFiles1Click();
    void ManualJoinTextFiles1Click();
    void BitBtn5Click();

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet2 = nullptr; // 0 Auto-split
    QWidget *TabSheet5 = nullptr; // 1 Auto merge
    QWidget *TabSheet1 = nullptr; // 2 Manual split
    QWidget *TabSheet3 = nullptr; // 3 Join any
    QWidget *TabSheet4 = nullptr; // 4 Manual join
    QWidget *Panel1 = nullptr;
    QWidget *Panel2 = nullptr;
    QPushButton *BitBtn5 = nullptr; // Close
    QPushButton *BitBtn6 = nullptr; // Help
    QPushButton *BitBtn7 = nullptr; // About
    QLabel *StatusBar1 = nullptr;
    QMenu *File1 = nullptr;
    QAction *Autosplit1 = nullptr;
    QAction *AutoMerge1 = nullptr;
    QAction *ManualSplitPoints1 = nullptr;
    QAction *JoinAnyFiles1 = nullptr;
    QAction *ManualJoinTextFiles1 = nullptr;
    QAction *Exit1 = nullptr;
    QMenu *Help1 = nullptr;
    QAction *HelpOnline1 = nullptr;
    QAction *About1 = nullptr;

    corvane::FileDialog OpenDialog1, OpenDialog2, OpenDialog3, OpenDialog4, OpenDialog5;
    corvane::FileDialog SaveDialog1, SaveDialog2, SaveDialog3;

    TForm3 *Form3 = nullptr;
    TForm5 *Form5 = nullptr;

    // ---- Help and About (help/) ----
    void BitBtn6Click();
    void BitBtn7Click();

    // ---- Auto-split page (split/) ----
    void buildAutoSplitPage();
    void BitBtn3Click();
    void BitBtn41Click();
    void InBytesChange();
    void BitBtn31Click();
    void BitBtn32Click();
    void BitBtn33Click();
    void BitBtn34Click();
    void BitBtn35Click();
    void BitBtn4Click();
    void ChecksumBoxToggled();
    void JoinScriptsBoxToggled();
    // Cut at line ends, by records, with the first line repeated; N parts.
    void LineEndsBoxToggled();
    void RecordsBoxClicked();
    void RepeatLineBoxToggled();
    void PartsBoxEdited();
    // A size typed or chosen by hand ends the equal parts.
    void SizeChosenByHand();
    // How the split will cut, as the page's boxes say.
    corvane::CutRule autoSplitCutRule() const;
    // The "Parts:" box into the size row, the cut's check boxes under it
    // (split/form1_autosplitcut.cpp).
    void buildCutChoices(QBoxLayout &sizeRow, QBoxLayout &sizeBlock);
    // With N in the "Parts:" box, writes a Nth of the chosen file's size
    // into the size box.
    void fillSizeFromParts();
    // The parts a split of a file of that size will write, when it cuts
    // other than by bytes: counted when that is quick, else about.
    QString cutPartCountText(int64_t sourceSize) const;
    void SplitFile(const QString &sourcePath, int32_t partSize);
    // Shows the parts a split of the chosen file into parts of the size in
    // the output size label would write.
    void showPartCount();

    QWidget *Panel9 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QLabel *Label15 = nullptr;
    QWidget *Panel10 = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *InBytes = nullptr;
    QComboBox *ComboBox1 = nullptr;
    // "Parts:" beside the size: N fills the size with a Nth of the file.
    QLabel *PartsLabel = nullptr;
    QLineEdit *PartsBox = nullptr;
    QPushButton *BitBtn31 = nullptr;
    QPushButton *BitBtn32 = nullptr;
    QPushButton *BitBtn33 = nullptr;
    QPushButton *BitBtn34 = nullptr;
    QPushButton *BitBtn35 = nullptr;
    QCheckBox *LineEndsBox = nullptr;
    QCheckBox *RecordsBox = nullptr;
    QCheckBox *RepeatLineBox = nullptr;
    QWidget *Panel11 = nullptr;
    QPushButton *BitBtn4 = nullptr;
    QLabel *Label22 = nullptr;
    QLineEdit *Edit8 = nullptr;
    QPushButton *BitBtn41 = nullptr;
    QCheckBox *ChecksumBox = nullptr;
    QCheckBox *JoinScriptsBox = nullptr; // "Write join scripts"
    QLabel *Label6 = nullptr;
    QLabel *Label5 = nullptr;
    // Beside the output size: how many parts the split will write.
    QLabel *PartCountLabel = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    corvane::PixelProgressBar *ProgressBar3 = nullptr;

    // ---- Auto-merge page (join/) ----
    // The concatenation engine both join pages call: joins the sources into
    // the target, driving the page's bar and disabling its controls in order.
    void JoinFiles(const QStringList &sources, const QString &target, corvane::PixelProgress &bar,
                   const QList<QPushButton *> &controls, corvane::JoinPage page,
                   const std::optional<corvane::SetChecksums> &checksums = std::nullopt,
                   const QByteArray &repeatedLine = {});
    void buildAutoMergePage();
    void BitBtn26Click();
    void LoadFiles();
    void showSetSummary(const QString &summary);
    void Edit5Change();
    void BitBtn36Click();
    void BitBtn27Click();
    // Chooses another folder for the merged file; its name stays.
    void TargetFolderButtonClick();

    QWidget *Panel12 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *Label10 = nullptr;
    QLabel *Label8 = nullptr;
    QLineEdit *Edit4 = nullptr;
    QPushButton *BitBtn26 = nullptr;
    QLabel *Label11 = nullptr;
    // Beside "All parts:": how many parts were found, their bytes, and
    // whether the set has a checksum file.
    QLabel *SetSummary = nullptr;
    QListWidget *ListBox2 = nullptr;
    QWidget *Panel13 = nullptr;
    QLabel *Label12 = nullptr;
    QLineEdit *Edit5 = nullptr;
    QPushButton *BitBtn27 = nullptr;
    QPushButton *TargetFolderButton = nullptr; // "Target Folder", beside the merged name
    corvane::PixelProgressBar *ProgressBar2 = nullptr;
    corvane::ProgressLineLabel *ProgressLine2 = nullptr; // over the bar while a merge runs
    QPushButton *BitBtn36 = nullptr;

    // ---- Join-any page (join/) ----
    void buildJoinAnyPage();
    void BitBtn19Click();
    void BitBtn25Click();
    void BitBtn24Click();
    void BitBtn23Click();
    void BitBtn22Click();
    void BitBtn21Click();
    void Edit3Change();
    void BitBtn38Click();
    void BitBtn20Click();
    // The selected files were dragged to stand before `row`.
    void ListBox1RowsDropped(int row);

    QWidget *Panel14 = nullptr;
    QPushButton *BitBtn19 = nullptr;
    QPushButton *BitBtn25 = nullptr;
    QPushButton *BitBtn24 = nullptr;
    QPushButton *BitBtn23 = nullptr;
    QPushButton *BitBtn22 = nullptr;
    corvane::ui::ReorderList *ListBox1 = nullptr;
    QWidget *Panel15 = nullptr;
    QLabel *Label7 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QPushButton *BitBtn21 = nullptr;
    QPushButton *BitBtn20 = nullptr;
    QPushButton *BitBtn38 = nullptr;
    corvane::PixelProgressBar *ProgressBar1 = nullptr;
    corvane::ProgressLineLabel *ProgressLine1 = nullptr; // over the bar while a join runs

    // ---- Text views (text/) ----
    // Creates SynEdit1, SynEdit3 and SynEdit4; sets NoSourceLoaded.
    void createTextViews();

    // ---- Manual split page (text/) ----
    void buildManualSplitPage();
    void BitBtn1Click();
    void selclick(QObject *Sender);
    void SynEdit1KeyUp();
    void SynEdit1CopyRefused();
    void Scrolldown1001Click(QObject *Sender);
    void BitBtn13Click(QObject *Sender);
    void Edit2Click();
    void BitBtn8Click();
    void BitBtn17Click();
    void BitBtn18Click();
    void CheckBox1Click();
    void BitBtn2Click();
    void SplitFile2(const QString &sourcePath, int64_t count, int64_t offset);
    // The exit guard: may the program close now?
    bool manualSplitExitGuard();
    // Runs `wait` (a wait for a worker) as a run of the manual split page:
    // the page disabled, a close request held until the end, and the input
    // held meanwhile taken before the page is enabled again.
    void whileManualSplitPageWaits(const std::function<void()> &wait);
    // Reads and indexes the source on a worker, the panel's caption showing
    // how much is read; nothing when a close request stopped the reading.
    std::optional<corvane::LoadedText> readSourceDuringRun(const QString &path);

    bool NoSourceLoaded = true;
    bool SplitStarted = false;
    int64_t SplitOffset = 0;
    int32_t PartCounter = 0;
    QString SourceExt;

    QWidget *Panel5 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QLabel *Label2 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QWidget *Panel3 = nullptr;
    QPushButton *BitBtn9 = nullptr;
    QPushButton *BitBtn10 = nullptr;
    QPushButton *BitBtn11 = nullptr;
    QPushButton *BitBtn12 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QPushButton *BitBtn8 = nullptr;
    QPushButton *BitBtn13 = nullptr;
    QPushButton *BitBtn14 = nullptr;
    QPushButton *BitBtn15 = nullptr;
    QPushButton *BitBtn16 = nullptr;
    QPushButton *BitBtn17 = nullptr;
    QPushButton *BitBtn18 = nullptr;
    QFrame *Original_Code = nullptr;
    corvane::LargeTextView *SynEdit1 = nullptr;
    QWidget *Panel4 = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

    // ---- Manual join page (text/) ----
    void buildManualJoinPage();
    // Creates SynEdit3 (the document) and SynEdit4 (the loader).
    void createManualJoinViews();
    void BitBtn28Click();
    void BitBtn30Click();
    // The two add commands: the chosen file at the cursor or at the end.
    void addFileToDocument(bool atCursor);
    // The memory the page may count on for an add (tests give a small one).
    std::function<std::optional<int64_t>()> availableMemory;
    void BitBtn29Click();
    void CheckBox3Click();

    QWidget *Panel6 = nullptr;
    QPushButton *BitBtn30 = nullptr;
    QPushButton *BitBtn28 = nullptr;
    QCheckBox *CheckBox3 = nullptr;
    QFrame *Panel7 = nullptr;
    QWidget *Panel8 = nullptr;
    QPushButton *BitBtn29 = nullptr;
    corvane::EditorView *SynEdit3 = nullptr;
    corvane::EditorText *SynEdit4 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

    // Connects a signal to a handler behind the failure-report boundary.
    template <class Sender, class Signal, class Handler>
    void on(Sender *sender, Signal signal, Handler handler);
    // Runs a handler behind the failure-report boundary.
    void guarded(const std::function<void()> &handler);
    // Tab and Shift+Tab in the order the pages show (app/form1_keyboard.cpp).
    bool focusNextPrevChild(bool next) override;

private:
    void buildShell();
    void buildMenu();
    // The first size of the window, frame included (app/form1_sizing.cpp).
    void sizeWindow();
    // Shortcuts and the order of the focus through each page
    // (app/form1_keyboard.cpp).
    void setUpKeyboard();
    void selectPage(int index);

    // Tells in the status bar what the close waits for and greys the
    // running page's controls.
    void showCloseDuringRun();
    // Closes the window once the run that held a close request is over.
    void closeIfRequestedDuringRun();

    // Drops are taken while no split or join runs and the window is enabled.
    bool acceptsDrop(const QMimeData *data) const;
    // Files dropped on the current page: what its open command does with them.
    void dropFiles(const QStringList &files);

    // Dialogs answer with dropped files first; every answer's names are then
    // checked before a page sees them.
    corvane::DroppedFilesDialogs dropped_;
    corvane::RepresentableNamesDialogs dialogs_;
    // The part size the output size label shows, once it shows one.
    std::optional<int64_t> shownPartSize_;
    corvane::DesktopNotifier *notifier_ = nullptr;
    std::chrono::milliseconds noticeAfter_ = corvane::kNoticeAfter;
    int runsInProgress_ = 0;
    RunInProgress *innermostRun_ = nullptr;
    QTimer *runProgressTimer_ = nullptr;
    std::function<std::chrono::milliseconds()> runClock_;
    int waitingForCopy_ = 0;
    std::vector<std::function<void()>> deferredCommands_;
    bool closeRequestedDuringRun_ = false;
    corvane::HeldInput heldInput_;
    corvane::CopySteps copySteps_;
    bool shownOnce_ = false;
    QList<QWidget *> tabStops_;
    std::function<bool()> exitGuard_;
};

template <class Sender, class Signal, class Handler>
void TForm1::on(Sender *sender, Signal signal, Handler handler)
{
    QObject::connect(sender, signal, this, [this, handler](auto &&...) { guarded([this, handler] { std::invoke(handler, this); }); });
}
