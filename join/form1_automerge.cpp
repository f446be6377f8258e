// The auto-merge page: the first part of a split set is chosen, the following
// parts are found by their numbers, and "Join Files" merges them into the
// split file's name in the parts' folder.
#include "app/Unit1.h"

#include "join/joinpageglue.h"
#include "join/mergestart.h"
#include "platform/filenames.h"
#include "platform/paths.h"
#include "widgets/pixelprogressbar.h"
#include "widgets/progresslinelabel.h"
#include "widgets/widgetfactory.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Creates the widgets through which the handlers below pass their data: Edit4 holds the first
// part, ListBox2 the parts to join and Edit5 the merged file's path. The signals are connected
// last because a change of Edit5 reaches BitBtn36 and TargetFolderButton, which must exist by
// then.
void TForm1::buildAutoMergePage()
{
    using namespace corvane;
    auto *column = new QVBoxLayout(TabSheet5);

    Panel12 = ui::panel(TabSheet5, QStringLiteral("Panel12"));
    auto *top = new QVBoxLayout(Panel12);
    top->setContentsMargins(0, 0, 0, 0);
    Label9 = ui::label(Panel12, QStringLiteral("Label9"),
                       QStringLiteral("Use this ONLY to merge files previously splitted with \"Auto-split on "
                                      "specified byte\". "));
    Label10 = ui::label(Panel12, QStringLiteral("Label10"),
                        QStringLiteral("To merge files not produced by this program, use the \"Join (Any Files)\" "));
    Label8 = ui::label(Panel12, QStringLiteral("Label8"),
                       QStringLiteral("Select the First Part File (the starting part, labelled as \"_part_1\""));
    Edit4 = ui::lineEdit(Panel12, QStringLiteral("Edit4"), QStringLiteral("First part file"), true);
    Label8->setBuddy(Edit4);
    BitBtn26 = ui::button(Panel12, QStringLiteral("BitBtn26"), QStringLiteral("Open File"),
                          QStringLiteral("document-open"));
    auto *firstPartRow = new QHBoxLayout;
    // The path boxes take the window's width, so long paths show whole.
    firstPartRow->addWidget(Edit4, 1);
    firstPartRow->addWidget(BitBtn26);
    Label11 = ui::label(Panel12, QStringLiteral("Label11"), QStringLiteral("All parts:"));
    SetSummary = ui::label(Panel12, QStringLiteral("SetSummary"), QString());
    SetSummary->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetSummary->setAccessibleName(QStringLiteral("Parts found"));
    auto *partsRow = new QHBoxLayout;
    partsRow->addWidget(Label11);
    partsRow->addStretch(1);
    partsRow->addWidget(SetSummary);
    top->addWidget(Label9);
    top->addWidget(Label10);
    top->addWidget(Label8);
    top->addLayout(firstPartRow);
    top->addStretch(1);
    top->addLayout(partsRow);
    ui::fixPanelHeight(*Panel12, 101);

    ListBox2 = ui::multiSelectList(TabSheet5, QStringLiteral("ListBox2"), QStringLiteral("All parts:"));
    Label11->setBuddy(ListBox2);

    Panel13 = ui::panel(TabSheet5, QStringLiteral("Panel13"));
    auto *bottom = new QVBoxLayout(Panel13);
    bottom->setContentsMargins(0, 0, 0, 0);
    Label12 = ui::label(Panel13, QStringLiteral("Label12"), QStringLiteral("Output (merged) file name:"));
    Edit5 = ui::lineEdit(Panel13, QStringLiteral("Edit5"), QStringLiteral("Output (merged) file name:"), true);
    Label12->setBuddy(Edit5);
    BitBtn27 = ui::button(Panel13, QStringLiteral("BitBtn27"), QStringLiteral("Join Files"),
                          QStringLiteral("document-save"));
    // Parts that arrive on a small stick are often merged onto another disk.
    TargetFolderButton = ui::button(Panel13, QStringLiteral("TargetFolderButton"), QStringLiteral("Target Folder"),
                                    QStringLiteral("folder-open"));
    // Edit5 starts empty and has sent no change yet, so the state Edit5Change would give this
    // button is set by hand. It is enabled once Edit5 holds a path with a folder.
    TargetFolderButton->setEnabled(false);
    auto *outputRow = new QHBoxLayout;
    outputRow->addWidget(Edit5, 1);
    outputRow->addWidget(TargetFolderButton);
    outputRow->addWidget(BitBtn27);
    bottom->addWidget(Label12);
    bottom->addLayout(outputRow);
    bottom->addStretch(1);
    ui::fixPanelHeight(*Panel13, 61);

    // "Open Target Folder" sits at the page's bottom-left corner.
    BitBtn36 = ui::button(TabSheet5, QStringLiteral("BitBtn36"), QStringLiteral("Open Target Folder"));
    ui::keepDesignSize(*BitBtn36, {119, 25});
    // Hidden from the start for the same reason: Edit5Change updates it only when the text
    // changes.
    BitBtn36->setVisible(false);

    ProgressBar2 = pageProgressBar(TabSheet5, QStringLiteral("ProgressBar2"), QStringLiteral("Merge progress"));

    column->addWidget(Panel12);
    // Only the list has a stretch factor, so it takes the page's spare height.
    column->addWidget(ListBox2, 1);
    column->addWidget(Panel13);
    column->addWidget(BitBtn36, 0, Qt::AlignLeft);
    ProgressLine2 = new corvane::ProgressLineLabel(TabSheet5, QStringLiteral("ProgressLine2"), true);
    column->addWidget(ProgressLine2);
    column->addWidget(ProgressBar2);

    OpenDialog4.kind = FileDialog::Kind::Open;
    OpenDialog4.filter = QStringLiteral("All Files (*.*)|*.*");
    // Several files may be selected, but the handlers here read only fileName; the list of parts
    // comes from findMergeSet, not from the selection.
    OpenDialog4.allowMultiSelect = true;

    on(BitBtn26, &QPushButton::clicked, &TForm1::BitBtn26Click);
    on(BitBtn27, &QPushButton::clicked, &TForm1::BitBtn27Click);
    on(BitBtn36, &QPushButton::clicked, &TForm1::BitBtn36Click);
    on(TargetFolderButton, &QPushButton::clicked, &TForm1::TargetFolderButtonClick);
    on(Edit5, &QLineEdit::textChanged, &TForm1::Edit5Change);
}

// A cancelled dialog leaves the page as it was. After a choice, everything shown for the former
// set is cleared before the new file is checked, so a refused file leaves an empty page and not
// the old parts under a new choice.
void TForm1::BitBtn26Click()
{
    if (!dialogs().execute(OpenDialog4))
        return;
    Edit4->clear();
    ListBox2->clear();
    // Clearing a filled Edit5 also runs Edit5Change, which disables the target folder button.
    Edit5->clear();
    showSetSummary(QString());
    const QString firstPart = OpenDialog4.fileName;
    if (const std::optional<QString> refusal = corvane::firstPartRefusal(firstPart)) {
        dialogs().plain(*refusal);
        return;
    }
    Edit4->setText(firstPart);
    LoadFiles();
}

// Fills the page from OpenDialog4.fileName, not from Edit4. The items are appended to ListBox2, so
// the caller must have emptied the list first, or the parts of two sets would stand in it
// together.
void TForm1::LoadFiles()
{
    const QString firstPart = OpenDialog4.fileName;
    if (firstPart.isEmpty())
        return;
    const corvane::FoundSet found = corvane::findMergeSet(firstPart);
    // Tested before the list and the output name are filled: on this path both stay as the caller
    // cleared them, and only Edit4, already set, has to be emptied again.
    if (!found.unrepresentable.isEmpty()) {
        Edit4->clear();
        dialogs().plain(corvane::unrepresentableNameMessage(found.unrepresentable));
        return;
    }
    const corvane::MergeSet &set = found.set;
    ListBox2->addItems(set.parts);
    // The text change runs Edit5Change, which brings both folder buttons up to date.
    Edit5->setText(set.mergedName);
    int64_t bytes = 0;
    // A part whose size cannot be had counts as 0: sizes of 700, 700 and none add up to 1400. The
    // sum is used only for the summary.
    for (const QString &part : set.parts)
        bytes += corvane::regularFileSize(part).value_or(0);
    showSetSummary(corvane::setSummaryText(set.parts.size(), bytes, corvane::findSetChecksums(set.mergedName).finding));
}

void TForm1::showSetSummary(const QString &summary)
{
    SetSummary->setText(summary);
    // A screen reader reads the label by its name, the summary as its description.
    SetSummary->setAccessibleDescription(summary);
}

// Runs for changes made by the code as well as by the user, since textChanged is also sent for
// setText and clear. The handlers that set Edit5 therefore need not touch the folder buttons
// themselves.
void TForm1::Edit5Change()
{
    corvane::ui::showWhileNamed(*BitBtn36, *Edit5);
    // A screen reader reads the button's name and, as its description, the
    // folder the merged file goes to.
    const QString folder = corvane::path::extractFilePath(Edit5->text());
    TargetFolderButton->setEnabled(!folder.isEmpty());
    TargetFolderButton->setAccessibleDescription(
        folder.isEmpty() ? QString() : QStringLiteral("The merged file goes to ") + folder);
}

// Puts the chosen folder before the file name already in Edit5: "/media/stick/a.iso" with the
// folder "/home/data" becomes "/home/data/a.iso". The separator is added before the name, as the
// two would otherwise run together. If no folder is chosen, Edit5 keeps its path.
void TForm1::TargetFolderButtonClick()
{
    const QString name = corvane::path::extractFileName(Edit5->text());
    if (name.isEmpty())
        return;
    // The name stays the one the parts give; only its folder changes.
    if (const std::optional<QString> folder = dialogs().chooseFolder(
            QStringLiteral("Select a folder for the merged file"), corvane::path::extractFilePath(Edit5->text())))
        Edit5->setText(corvane::path::includeTrailingDelimiter(*folder) + name);
}

void TForm1::BitBtn36Click()
{
    corvane::ui::openFolderOf(dialogs(), *Edit5);
}

// Joins the parts as listed in ListBox2, in that order, into the path in Edit5. The set's own
// merged name is worked out again from Edit4, because Edit5 may by now point to another folder;
// checkMergeStart gets both names.
void TForm1::BitBtn27Click()
{
    const QStringList parts = corvane::ui::itemTexts(*ListBox2);
    const QString output = Edit5->text();
    // The checksum file lies beside the parts, wherever the merged file goes.
    const corvane::MergeStart start =
        corvane::checkMergeStart(parts, corvane::mergedName(Edit4->text()), output, dialogs());
    // Without go nothing is joined and the page keeps its contents. Otherwise the checksums and
    // the repeated line's value found by the check are handed on, so the join works with the same
    // findings.
    if (start.go)
        JoinFiles(parts, output, *ProgressBar2, {BitBtn26, BitBtn27}, corvane::JoinPage::AutoMerge, start.checksums,
                  start.repeatedLine);
}
