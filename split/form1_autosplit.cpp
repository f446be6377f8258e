// The auto-split page: choose a file, a part size and an output folder, then
// split the file into numbered parts with the split engine.
#include "app/Unit1.h"
#include "app/windowrunhost.h"
#include "platform/guarded.h"
#include "platform/paths.h"
#include "widgets/comboboxaccessible.h"
#include "widgets/linefeed.h"
#include "widgets/pixelprogressbar.h"
#include "widgets/widgetfactory.h"
#include "split/Unit5.h"
#include "split/partsize.h"
#include "split/splitengine.h"
#include "split/partplan.h"
#include "split/splitsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

using corvane::kSizePresets;

namespace {

// The size of an existing file; nothing for a missing name or a folder.
std::optional<int64_t> existingFileSize(const QString &name)
{
    const QFileInfo info(name);
    if (!info.isFile())
        return std::nullopt;
    return info.size();
}

// Ends in one run of InBytesChange, which shows the size and counts the parts. PartsBox is emptied
// first, or that count would still follow the equal parts it asked for. Emptying it from code
// emits textChanged but not textEdited, so PartsBoxEdited stays out of it.
void applyPreset(TForm1 &form, const corvane::SizePreset &preset)
{
    // The unit comes first, so the size text's change sees the preset's unit.
    form.PartsBox->clear();
    form.ComboBox1->setCurrentIndex(preset.unitIndex);
    const QString text = QString::fromLatin1(preset.sizeText);
    // QLineEdit emits textChanged only for a text that differs, and the comparison has to come
    // before setText. When two presets share their digits and differ in the unit, the direct call
    // below does what the signal would have done.
    const bool unchanged = form.InBytes->text() == text;
    form.InBytes->setText(text);
    if (unchanged)
        form.InBytesChange();
}

// How often the output list takes the names of the parts written meanwhile.
constexpr std::chrono::milliseconds kOutputListInterval{40};

// The page and its windows as the split engine sees them.
class PageSplitHost : public WindowRunHost<corvane::SplitHost> {
public:
    PageSplitHost(TForm1 &form, TForm1::RunInProgress &run)
        : WindowRunHost(form, run), outputList_(*form.Memo1, kOutputListInterval)
    {
    }

    corvane::PixelProgress &progressBar() override { return *form_.ProgressBar3; }
    corvane::PartNaming partNaming() override
    {
        return {form_.OpenDialog2.fileName, corvane::path::extractFilePath(form_.Edit1->text()),
                form_.Edit8->text()};
    }
    void clearOutputList() override { outputList_.clear(); }
    void listPartName(const QString &name) override { outputList_.add(name); }
    // The part whose bytes take a while is listed while they move.
    void beforeLongWait() override { outputList_.show(); }
    void showBusyDialog() override
    {
        // Form5 can be null here and in the methods below; the split then runs without a busy
        // dialog and abortRequested stays false.
        if (form_.Form5)
            form_.Form5->show();
    }
    void closeBusyDialog() override
    {
        // The user who watches a split looks at the busy dialog as it ends;
        // once it is gone, the desktop takes a moment to activate the main
        // window again.
        activeAtEnd_ = TForm1::programActive();
        // Names held back by the interval go into the list now, since SplitFile takes the number
        // of parts from Memo1 after the run.
        outputList_.show();
        if (form_.Form5)
            form_.Form5->close();
    }
    bool activeAtEnd() const { return activeAtEnd_; }
    void setMainWindowEnabled(bool enabled) override
    {
        // Enabling the form brings back the widgets that were disabled only through it; one
        // disabled on its own, as ComboBox1 is without a size, stays disabled.
        if (enabled) {
            form_.setEnabled(true);
            return;
        }
        // Disabling a widget disables its child windows too; only the main
        // window is to stop taking input, the busy dialog must stay usable.
        QList<QWidget *> windows;
        // Collected before the form is disabled, because afterwards isEnabled would be false for
        // these windows as well. A window that was already disabled is left out and so is not
        // switched on by the loop below.
        for (QWidget *child : form_.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child->isWindow() && child->isEnabled())
                windows << child;
        form_.setEnabled(false);
        for (QWidget *window : windows)
            window->setEnabled(true);
    }
    void processEvents() override
    {
        outputList_.showIfDue();
        form_.processEventsDuringRun();
    }
    bool abortRequested() override { return form_.Form5 && form_.Form5->AbortRequested; }
    void plainMessage(const QString &text) override { form_.dialogs().plain(text); }
    bool warn(const QString &text, corvane::DefaultButton defaultButton) override
    {
        return form_.dialogs().showMessage(corvane::MessageForm::Warning, text, defaultButton)
            == corvane::Answer::Yes;
    }
    bool writeChecksums() override { return form_.ChecksumBox->isChecked(); }
    corvane::CutRule cutRule() override { return form_.autoSplitCutRule(); }
    void waitForPlan(corvane::ThreadWork &work, const std::function<void(int64_t)> &progress) override
    {
        form_.waitForCopyDuringRun(work, progress);
    }
    bool writeJoinScripts() override { return form_.JoinScriptsBox->isChecked(); }
    bool confirmBeforeStart(const QString &text) override { return form_.dialogs().confirm(text); }
    bool warnBeforeStart(const QString &text) override { return form_.dialogs().warnDefaultNo(text); }
    // The size box shows the size the split goes on with, in bytes.
    void partSizeChosen(int64_t partSize) override
    {
        // The unit is set before the text, because the text's change runs InBytesChange, which
        // reads both. Code that sets the text emits no textEdited, so SizeChosenByHand does not
        // run and PartsBox keeps its number.
        form_.ComboBox1->setCurrentIndex(0);
        form_.InBytes->setText(QString::number(partSize));
    }

private:
    corvane::LineFeed outputList_;
    // Stays false when a run ends without reaching closeBusyDialog.
    bool activeAtEnd_ = false;
};

} // namespace

// Builds the page from top to bottom: file, size, output folder and options, list and progress
// bar. Signals of this method's own widgets are connected last, so the starting values set on the
// way call no handler and the stored settings are not written back.
void TForm1::buildAutoSplitPage()
{
    namespace ui = corvane::ui;
    auto *column = new QVBoxLayout(TabSheet2);

    Panel9 = ui::panel(TabSheet2, QStringLiteral("Panel9"));
    auto *fileBlock = new QGridLayout(Panel9);
    fileBlock->setContentsMargins(0, 0, 0, 0);
    Label3 = ui::label(Panel9, QStringLiteral("Label3"), QStringLiteral("Selected File Name:"));
    Edit1 = ui::lineEdit(Panel9, QStringLiteral("Edit1"), QStringLiteral("Selected File Name"), true);
    Label3->setBuddy(Edit1);
    BitBtn3 = ui::button(Panel9, QStringLiteral("BitBtn3"), QStringLiteral("Open File"), QStringLiteral("document-open"));
    Label15 = ui::label(Panel9, QStringLiteral("Label15"), QString());
    Label15->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fileBlock->addWidget(Label3, 0, 0);
    fileBlock->addWidget(Edit1, 1, 0);
    fileBlock->addWidget(BitBtn3, 1, 1);
    fileBlock->addWidget(Label15, 2, 0, 1, 2);
    fileBlock->setColumnStretch(0, 1);

    Panel10 = ui::panel(TabSheet2, QStringLiteral("Panel10"));
    auto *sizeBlock = new QVBoxLayout(Panel10);
    sizeBlock->setContentsMargins(0, 0, 0, 0);
    Label4 = ui::label(Panel10, QStringLiteral("Label4"), QStringLiteral("Output Files Size:"));
    InBytes = ui::lineEdit(Panel10, QStringLiteral("InBytes"), QStringLiteral("Output Files Size"));
    Label4->setBuddy(InBytes);
    // Labelled by the caption over the size and its unit; its value is the unit.
    ComboBox1 = ui::dropDownList(Panel10, QStringLiteral("ComboBox1"), QStringLiteral("Output Files Size:"));
    ui::setLabelOf(*ComboBox1, *Label4);
    ComboBox1->setAccessibleDescription(QStringLiteral("Unit of the size"));
    // The position in kSizeUnits is the index that presets and fillSizeFromParts pass to
    // setCurrentIndex, and partSizeChosen counts on bytes standing at 0. Reordering the units
    // means adapting these too.
    for (const char *unit : corvane::kSizeUnits)
        ComboBox1->addItem(QString::fromLatin1(unit));
    ComboBox1->setCurrentIndex(0);
    // Stays disabled until InBytesChange finds a size in the box.
    ComboBox1->setEnabled(false);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(InBytes);
    sizeRow->addWidget(ComboBox1);
    // Button i takes preset i, and the handlers BitBtn31Click to BitBtn35Click use the same
    // indices 0 to 4. The loop runs over kSizePresets, so that table may not have more entries
    // than this array.
    QPushButton **presetButtons[] = {&BitBtn31, &BitBtn32, &BitBtn33, &BitBtn34, &BitBtn35};
    for (size_t i = 0; i < kSizePresets.size(); ++i) {
        *presetButtons[i] = ui::button(Panel10, QString::fromLatin1(kSizePresets[i].buttonName),
                                       QString::fromLatin1(kSizePresets[i].caption));
        sizeRow->addWidget(*presetButtons[i]);
    }
    sizeRow->addStretch(1);
    sizeBlock->addWidget(Label4);
    sizeBlock->addLayout(sizeRow);
    // Called once InBytes and ComboBox1 exist, since it connects to both, and once they lead
    // sizeRow, since it inserts its widgets at positions 2 and 3: behind the unit and before the
    // first preset button.
    buildCutChoices(*sizeRow, *sizeBlock);

    Panel11 = ui::panel(TabSheet2, QStringLiteral("Panel11"));
    auto *outputBlock = new QVBoxLayout(Panel11);
    outputBlock->setContentsMargins(0, 0, 0, 0);
    BitBtn4 = ui::button(Panel11, QStringLiteral("BitBtn4"), QStringLiteral("Split File"), QStringLiteral("edit-cut"));
    Label22 = ui::label(Panel11, QStringLiteral("Label22"), QStringLiteral("Output Folder:"));
    Edit8 = ui::lineEdit(Panel11, QStringLiteral("Edit8"), QStringLiteral("Output Folder"), true);
    Label22->setBuddy(Edit8);
    BitBtn41 = ui::button(Panel11, QStringLiteral("BitBtn41"), QStringLiteral("Output Dir"), QStringLiteral("folder-open"));
    Label6 = ui::label(Panel11, QStringLiteral("Label6"), QStringLiteral("Output Files:"));
    auto *outputRow = new QHBoxLayout;
    outputRow->addWidget(BitBtn4);
    outputRow->addWidget(Label22);
    outputRow->addWidget(Edit8, 1);
    outputRow->addWidget(BitBtn41);
    // Kept between runs; a screen reader reads its caption and whether it is checked.
    ChecksumBox = ui::checkBox(Panel11, QStringLiteral("ChecksumBox"), QStringLiteral("Write a SHA-256 checksum file"));
    ChecksumBox->setAccessibleDescription(
        QStringLiteral("Writes the checksums of the parts and of the whole file beside the parts"));
    ChecksumBox->setChecked(corvane::checksumsWanted());
    JoinScriptsBox = ui::checkBox(Panel11, QStringLiteral("JoinScriptsBox"), QStringLiteral("Write join scripts"));
    JoinScriptsBox->setAccessibleDescription(
        QStringLiteral("Writes beside the parts a script for Linux and macOS and one for Windows that check and "
                       "join them where Corvane is not installed"));
    JoinScriptsBox->setChecked(corvane::joinScriptsWanted());
    auto *optionsRow = new QHBoxLayout;
    optionsRow->addWidget(ChecksumBox);
    optionsRow->addWidget(JoinScriptsBox);
    optionsRow->addStretch(1);
    outputBlock->addLayout(outputRow);
    outputBlock->addLayout(optionsRow);
    outputBlock->addWidget(Label6);

    Label5 = ui::label(TabSheet2, QStringLiteral("Label5"), QString());
    Label5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PartCountLabel = ui::label(TabSheet2, QStringLiteral("PartCountLabel"), QString());
    auto *outputSizeRow = new QHBoxLayout;
    outputSizeRow->addWidget(Label5, 1);
    outputSizeRow->addWidget(PartCountLabel);

    Memo1 = new QPlainTextEdit(TabSheet2);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("Output Files"));
    Memo1->setReadOnly(true);
    Label6->setBuddy(Memo1);

    ProgressBar3 =
        corvane::pageProgressBar(TabSheet2, QStringLiteral("ProgressBar3"), QStringLiteral("Split progress"));

    column->addWidget(Panel9);
    column->addWidget(Panel10);
    column->addWidget(Panel11);
    column->addLayout(outputSizeRow);
    column->addWidget(Memo1, 1);
    column->addWidget(ProgressBar3);

    OpenDialog2.kind = corvane::FileDialog::Kind::Open;
    OpenDialog2.filter.clear();

    on(BitBtn3, &QPushButton::clicked, &TForm1::BitBtn3Click);
    on(BitBtn41, &QPushButton::clicked, &TForm1::BitBtn41Click);
    // textChanged also reports sizes that code writes into the box, from a preset, a number of
    // parts or the split itself. activated on the next line reports only the user's choice, so
    // code that changes the unit relies on the text's change or calls InBytesChange.
    on(InBytes, &QLineEdit::textChanged, &TForm1::InBytesChange);
    on(ComboBox1, &QComboBox::activated, &TForm1::InBytesChange);
    on(BitBtn31, &QPushButton::clicked, &TForm1::BitBtn31Click);
    on(BitBtn32, &QPushButton::clicked, &TForm1::BitBtn32Click);
    on(BitBtn33, &QPushButton::clicked, &TForm1::BitBtn33Click);
    on(BitBtn34, &QPushButton::clicked, &TForm1::BitBtn34Click);
    on(BitBtn35, &QPushButton::clicked, &TForm1::BitBtn35Click);
    on(BitBtn4, &QPushButton::clicked, &TForm1::BitBtn4Click);
    on(ChecksumBox, &QCheckBox::toggled, &TForm1::ChecksumBoxToggled);
    on(JoinScriptsBox, &QCheckBox::toggled, &TForm1::JoinScriptsBoxToggled);
}

void TForm1::ChecksumBoxToggled() { corvane::setChecksumsWanted(ChecksumBox->isChecked()); }

void TForm1::JoinScriptsBoxToggled() { corvane::setJoinScriptsWanted(JoinScriptsBox->isChecked()); }

// Takes over the chosen file step by step: the name must be in Edit1 before the size and the part
// count are worked out, because fillSizeFromParts and showPartCount read it from there. A
// cancelled dialog leaves the page as it was.
void TForm1::BitBtn3Click()
{
    if (!dialogs().execute(OpenDialog2))
        return;
    Edit1->setText(OpenDialog2.fileName);
    // Whole kilobytes, rounded down: 1,536 bytes show as 1 KB and 1,023 as 0 KB.
    const int64_t kilobytes = existingFileSize(OpenDialog2.fileName).value_or(0) / 1024;
    Label15->setText(QStringLiteral("Selected File Size: ") + QString::number(kilobytes) + QStringLiteral(" KB"));
    Edit8->setText(corvane::path::extractFilePath(Edit1->text()));
    // A file named .csv or .tsv is cut by records; other files as the user chose.
    RecordsBox->setChecked(corvane::namesRecordFile(OpenDialog2.fileName) || corvane::recordsWanted());
    // With a number in PartsBox the size is worked out anew for this file. Without one the size
    // stays and this returns at once, so the count is refreshed separately.
    fillSizeFromParts();
    showPartCount();
}

void TForm1::BitBtn41Click()
{
    if (const std::optional<QString> folder = dialogs().chooseFolder(QStringLiteral("Select a folder"), QString()))
        Edit8->setText(*folder);
}

// Runs on a change of the size or its unit and passes the result on in shownPartSize_, from which
// the part count is made. The unit can be chosen only while the box holds more than blanks.
void TForm1::InBytesChange()
{
    if (corvane::path::trim(InBytes->text()).isEmpty()) {
        ComboBox1->setEnabled(false);
        return;
    }
    ComboBox1->setEnabled(true);
    const int64_t bytes = corvane::partSizeInBytes(InBytes->text(), ComboBox1->currentText());
    Label5->setText(QStringLiteral("(Output File Size: ") + QString::number(bytes) + QStringLiteral(" Bytes)"));
    // Stored before the call, since showPartCount and cutPartCountText read the size from here and
    // not from the box.
    shownPartSize_ = bytes;
    showPartCount();
}

// Chooses between two ways to count. A default rule, cutting by bytes without equal parts or a
// repeated line, is plain arithmetic on the sizes; another rule goes through the planner in
// cutPartCountText. When what it needs is absent the label is emptied, so no count of an earlier
// file stays.
void TForm1::showPartCount()
{
    const corvane::CutRule rule = autoSplitCutRule();
    const std::optional<int64_t> size = existingFileSize(Edit1->text());
    QString text;
    if (rule == corvane::CutRule{})
        text = shownPartSize_ ? corvane::partCountText(size, *shownPartSize_) : QString();
    else if (size && (shownPartSize_ || rule.equalParts > 0))
        text = cutPartCountText(*size);
    PartCountLabel->setText(text);
}

void TForm1::BitBtn31Click() { applyPreset(*this, kSizePresets[0]); }
void TForm1::BitBtn32Click() { applyPreset(*this, kSizePresets[1]); }
void TForm1::BitBtn33Click() { applyPreset(*this, kSizePresets[2]); }
void TForm1::BitBtn34Click() { applyPreset(*this, kSizePresets[3]); }
void TForm1::BitBtn35Click() { applyPreset(*this, kSizePresets[4]); }

void TForm1::BitBtn4Click()
{
    if (corvane::path::trim(Edit1->text()).isEmpty()) {
        dialogs().plain(QStringLiteral("You must select file! Click \"Open File\" button..."));
        Edit1->setFocus();
        Edit1->selectAll();
        return;
    }
    if (corvane::path::trim(InBytes->text()).isEmpty()) {
        dialogs().plain(QStringLiteral("You must provide output files size!"));
        InBytes->setFocus();
        InBytes->selectAll();
        return;
    }
    const int64_t partSize = corvane::partSizeInBytes(InBytes->text(), ComboBox1->currentText());
    // Refused before anything is touched: a size the engine cannot use, or
    // more parts than a split by bytes may number (at line ends the split
    // counts them). Equal parts take no size.
    const corvane::CutRule rule = autoSplitCutRule();
    const std::optional<int64_t> countedSize =
        rule.at == corvane::CutAt::Bytes ? existingFileSize(Edit1->text()) : std::nullopt;
    if (rule.equalParts == 0) {
        if (const std::optional<QString> refusal = corvane::splitRefusal(partSize, countedSize)) {
            dialogs().plain(*refusal);
            return;
        }
    }
    // The bounds keep the 64-bit size within what int32_t holds: 3,221,225,472 bytes would turn
    // into -1,073,741,824 in a bare cast. Such a size can get this far with equal parts, as
    // splitRefusal is not asked then.
    SplitFile(Edit1->text(), static_cast<int32_t>(std::clamp<int64_t>(partSize, 0, corvane::kMaxPartSize)));
}

// Runs the split to its end before returning; the window lives on through the host's
// processEvents. running is declared before host, which refers to it, and so outlives it.
void TForm1::SplitFile(const QString &sourcePath, int32_t partSize)
{
    RunInProgress running(*this, {corvane::RunKind::Split, TabSheet2, Form5 ? Form5->ProgressLine : nullptr});
    PageSplitHost host(*this, running);
    const auto started = std::chrono::steady_clock::now();
    try {
        corvane::splitFile(sourcePath, partSize, host);
    } catch (...) {
        // The notice is made inside the handler, because current_exception is empty outside it.
        // The bare throw then hands the same exception on to the caller.
        noticeIfUnseen(started, host.activeAtEnd(),
                       corvane::runFailedNotice(corvane::RunKind::Split,
                                                corvane::failureMessageOf(std::current_exception())));
        throw;
    }
    // A split the user cancelled ended under their eyes.
    if (!host.abortRequested())
        noticeIfUnseen(started, host.activeAtEnd(),
                       corvane::splitFinishedNotice(sourcePath, Memo1->document()->blockCount(), Edit8->text()));
}
