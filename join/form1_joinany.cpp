// The join-any page: the user lists any files in the order to join, names a
// target through a save dialog and joins them.
#include "app/Unit1.h"

#include "join/joinchecks.h"
#include "join/joinlist.h"
#include "join/joinpageglue.h"
#include "widgets/pixelprogressbar.h"
#include "widgets/progresslinelabel.h"
#include "widgets/reorderlist.h"
#include "widgets/widgetfactory.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

corvane::JoinList joinListOf(const QListWidget &box)
{
    corvane::JoinList list;
    list.items = corvane::ui::itemTexts(box);
    for (int i = 0; i < box.count(); ++i)
        list.selected << box.item(i)->isSelected();
    list.current = box.currentRow();
    return list;
}

void showJoinList(QListWidget &box, const corvane::JoinList &list)
{
    box.clear();
    box.addItems(list.items);
    for (int i = 0; i < box.count(); ++i)
        box.item(i)->setSelected(list.selected.value(i));
    box.setCurrentRow(list.current, QItemSelectionModel::NoUpdate);
    if (QListWidgetItem *current = box.currentItem())
        box.scrollToItem(current);
}

// Applies one list operation to the list box; it is redrawn only when the
// operation changed something.
template <class Operation>
void applyToList(QListWidget &box, Operation operation)
{
    corvane::JoinList list = joinListOf(box);
    if (operation(list))
        showJoinList(box, list);
}

} // namespace

void TForm1::buildJoinAnyPage()
{
    using namespace corvane;
    auto *column = new QVBoxLayout(TabSheet3);

    Panel14 = ui::panel(TabSheet3, QStringLiteral("Panel14"));
    Panel14->setFixedHeight(41);
    auto *listButtons = new QHBoxLayout(Panel14);
    listButtons->setContentsMargins(0, 0, 0, 0);
    BitBtn19 = ui::button(Panel14, QStringLiteral("BitBtn19"), QStringLiteral("Source Files"),
                          QStringLiteral("document-open"));
    BitBtn25 = ui::button(Panel14, QStringLiteral("BitBtn25"), QStringLiteral("Move Up"), QStringLiteral("go-up"));
    BitBtn24 = ui::button(Panel14, QStringLiteral("BitBtn24"), QStringLiteral("Move Down"),
                          QStringLiteral("go-down"));
    BitBtn23 = ui::button(Panel14, QStringLiteral("BitBtn23"), QStringLiteral("Remove"), QStringLiteral("list-remove"));
    BitBtn22 = ui::button(Panel14, QStringLiteral("BitBtn22"), QStringLiteral("Clear List"),
                          QStringLiteral("edit-clear"));
    listButtons->addWidget(BitBtn19);
    listButtons->addStretch(1);
    for (QPushButton *b : {BitBtn25, BitBtn24, BitBtn23, BitBtn22})
        listButtons->addWidget(b);

    // Several files can be selected, moved with the buttons or dragged to
    // another place in the list.
    ListBox1 = new ui::ReorderList(TabSheet3);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setAccessibleName(QStringLiteral("Files to join"));
    // Not while a join runs: the list is what it joins.
    ListBox1->setReorderAllowed([this] { return BitBtn25->isEnabled(); });

    Panel15 = ui::panel(TabSheet3, QStringLiteral("Panel15"));
    Panel15->setFixedHeight(89);
    auto *targetBox = new QVBoxLayout(Panel15);
    targetBox->setContentsMargins(0, 0, 0, 0);
    Label7 = ui::label(Panel15, QStringLiteral("Label7"), QStringLiteral("Target File Name:"));
    Edit3 = ui::lineEdit(Panel15, QStringLiteral("Edit3"), QStringLiteral("Target File Name:"), true);
    // The box's background is the palette's text background: white on a
    // light desktop, dark on a dark one, like every other path box.
    Label7->setBuddy(Edit3);
    BitBtn21 = ui::button(Panel15, QStringLiteral("BitBtn21"), QStringLiteral("Target File"),
                          QStringLiteral("document-save-as"));
    BitBtn20 = ui::button(Panel15, QStringLiteral("BitBtn20"), QStringLiteral("Join Files"),
                          QStringLiteral("document-save"));
    BitBtn38 = ui::button(Panel15, QStringLiteral("BitBtn38"), QStringLiteral("Show Target Folder"));
    ui::keepDesignSize(*BitBtn38, {125, 25});
    BitBtn38->setVisible(false);
    auto *targetRow = new QHBoxLayout;
    // The path box takes the window's width, so long paths show whole.
    targetRow->addWidget(Edit3, 1);
    targetRow->addWidget(BitBtn21);
    targetRow->addWidget(BitBtn20);
    targetBox->addWidget(Label7);
    targetBox->addLayout(targetRow);
    targetBox->addWidget(BitBtn38, 0, Qt::AlignLeft);
    targetBox->addStretch(1);

    ProgressBar1 = pageProgressBar(TabSheet3, QStringLiteral("ProgressBar1"), QStringLiteral("Join progress"));

    column->addWidget(Panel14);
    column->addWidget(ListBox1, 1);
    column->addWidget(Panel15);
    ProgressLine1 = new corvane::ProgressLineLabel(TabSheet3, QStringLiteral("ProgressLine1"), true);
    column->addWidget(ProgressLine1);
    column->addWidget(ProgressBar1);

    OpenDialog3.kind = FileDialog::Kind::Open;
    OpenDialog3.filter = QStringLiteral("All Files (*.*)|*.*");
    OpenDialog3.allowMultiSelect = true;
    SaveDialog2.kind = FileDialog::Kind::Save;
    SaveDialog2.filter = QStringLiteral("All Files (*.*)|*.*");
    SaveDialog2.overwritePrompt = true;

    on(BitBtn19, &QPushButton::clicked, &TForm1::BitBtn19Click);
    on(BitBtn25, &QPushButton::clicked, &TForm1::BitBtn25Click);
    on(BitBtn24, &QPushButton::clicked, &TForm1::BitBtn24Click);
    on(BitBtn23, &QPushButton::clicked, &TForm1::BitBtn23Click);
    on(BitBtn22, &QPushButton::clicked, &TForm1::BitBtn22Click);
    on(BitBtn21, &QPushButton::clicked, &TForm1::BitBtn21Click);
    on(BitBtn38, &QPushButton::clicked, &TForm1::BitBtn38Click);
    on(BitBtn20, &QPushButton::clicked, &TForm1::BitBtn20Click);
    on(Edit3, &QLineEdit::textChanged, &TForm1::Edit3Change);
    QObject::connect(ListBox1, &ui::ReorderList::selectedRowsDropped, this,
                     [this](int row) { guarded([this, row] { ListBox1RowsDropped(row); }); });
}

void TForm1::BitBtn19Click()
{
    if (!dialogs().execute(OpenDialog3))
        return;
    // Files chosen together in the dialog come in the order their names
    // mean, not the dialog's; files added one at a time keep the order of
    // adding, and dropped ones (or those the program was started with) the
    // order they were given in.
    const QStringList chosen =
        OpenDialog3.filesInGivenOrder ? OpenDialog3.files : corvane::naturallyOrdered(OpenDialog3.files);
    ListBox1->addItems(corvane::filesToAdd(corvane::ui::itemTexts(*ListBox1), chosen));
}

void TForm1::BitBtn25Click() { applyToList(*ListBox1, corvane::moveCurrentUp); }

void TForm1::BitBtn24Click() { applyToList(*ListBox1, corvane::moveCurrentDown); }

void TForm1::BitBtn23Click() { applyToList(*ListBox1, corvane::removeSelected); }

void TForm1::BitBtn22Click() { ListBox1->clear(); }

void TForm1::ListBox1RowsDropped(int row)
{
    applyToList(*ListBox1, [row](corvane::JoinList &list) { return corvane::moveSelectedTo(list, row); });
}

void TForm1::BitBtn21Click()
{
    // Until a target is chosen, the dialog proposes the first file's name
    // without its part suffix, in its folder (never a listed file's name).
    if (corvane::path::trim(Edit3->text()).isEmpty() && ListBox1->count() > 0) {
        const QStringList sources = corvane::ui::itemTexts(*ListBox1);
        const QString proposal = corvane::proposedTarget(sources.first());
        SaveDialog2.initialDir = corvane::path::extractFilePath(sources.first());
        SaveDialog2.fileName = sources.contains(proposal) ? QString() : proposal;
    }
    if (dialogs().execute(SaveDialog2))
        Edit3->setText(SaveDialog2.fileName);
}

void TForm1::Edit3Change()
{
    corvane::ui::showWhileNamed(*BitBtn38, *Edit3);
}

void TForm1::BitBtn38Click()
{
    corvane::ui::openFolderOf(dialogs(), *Edit3);
}

void TForm1::BitBtn20Click()
{
    const QStringList sources = corvane::ui::itemTexts(*ListBox1);
    const QString target = Edit3->text();
    if (const auto failure = corvane::joinAnyCheck(sources, target)) {
        dialogs().message(failure->form, failure->text);
        if (failure->targetIsSource) {
            Edit3->clear();
            Edit3->setFocus();
        }
        return;
    }
    JoinFiles(sources, target, *ProgressBar1, {BitBtn19, BitBtn22, BitBtn23, BitBtn24, BitBtn25, BitBtn20},
              corvane::JoinPage::JoinAny);
}
