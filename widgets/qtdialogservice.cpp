#include "widgets/qtdialogservice.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace corvane {

namespace {

QMessageBox::Icon iconOf(MessageForm form)
{
    switch (form) {
    case MessageForm::Plain: return QMessageBox::NoIcon;
    case MessageForm::Confirmation: return QMessageBox::Question;
    case MessageForm::Warning: return QMessageBox::Warning;
    case MessageForm::Error: return QMessageBox::Critical;
    case MessageForm::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

} // namespace

int titleBarWidthFor(const QString &caption)
{
    // Window managers draw titles in a bold face, often larger than the
    // program's own; beside the title sit the window's icon and its buttons.
    QFont title = QApplication::font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.25);
    constexpr int kIconAndButtons = 5 * 28;
    return QFontMetrics(title).horizontalAdvance(caption) + kIconAndButtons;
}

namespace {

// A message box sizes itself by its text; a short text would leave too
// little room for the caption, which the title bar then cuts short.
void widenForCaption(QMessageBox &box)
{
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(titleBarWidthFor(box.windowTitle()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

std::unique_ptr<QMessageBox> messageBoxFor(MessageForm form, const QString &text, QWidget *owner,
                                          DefaultButton defaultButton)
{
    auto box = std::make_unique<QMessageBox>(iconOf(form), captionOf(form), text, QMessageBox::NoButton, owner);
    box->setTextFormat(Qt::PlainText);
    const bool asks = form == MessageForm::Confirmation || form == MessageForm::Warning;
    if (asks) {
        QPushButton *yes = box->addButton(QMessageBox::Yes);
        QPushButton *no = box->addButton(QMessageBox::No);
        yes->setText(QStringLiteral("&Yes"));
        no->setText(QStringLiteral("&No"));
        box->setDefaultButton(defaultButton == DefaultButton::Yes ? yes : no);
        box->setEscapeButton(no); // Esc and the close box answer No
    } else {
        QPushButton *ok = box->addButton(QMessageBox::Ok);
        ok->setText(QStringLiteral("OK"));
        box->setDefaultButton(ok);
        box->setEscapeButton(ok);
    }
    widenForCaption(*box);
    return box;
}

std::unique_ptr<QMessageBox> failureReportBoxFor(const QString &errorText, QWidget *owner)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, applicationTitle(),
                                             failureReportText(errorText), QMessageBox::Ok, owner);
    box->setTextFormat(Qt::PlainText);
    widenForCaption(*box);
    return box;
}

QWidget *QtDialogService::owner() const
{
    // A window that is no longer shown (the busy dialog just closed) can
    // still be the active one for a moment.
    QWidget *active = QApplication::activeWindow();
    return active && active->isVisible() ? active : home_;
}

Answer QtDialogService::showMessage(MessageForm form, const QString &text, DefaultButton defaultButton)
{
    const std::unique_ptr<QMessageBox> box = messageBoxFor(form, text, owner(), defaultButton);
    box->exec();
    if (form == MessageForm::Confirmation || form == MessageForm::Warning)
        return box->clickedButton() == box->button(QMessageBox::Yes) ? Answer::Yes : Answer::No;
    return Answer::Ok;
}

void QtDialogService::failureReport(const QString &errorText)
{
    failureReportBoxFor(errorText, owner())->exec();
}

QString qtFilterFrom(const QString &pairs)
{
    if (pairs.isEmpty())
        return QString();
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        QString caption = parts[i];
        caption.replace(QStringLiteral("(*.*)"), QStringLiteral("(*)"));
        filters << (caption.contains(QLatin1Char('(')) ? caption : caption + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

bool QtDialogService::execute(FileDialog &dialog)
{
    QFileDialog box(owner());
    box.setOption(QFileDialog::DontUseNativeDialog, false);
    box.setNameFilter(qtFilterFrom(dialog.filter));
    if (!dialog.initialDir.isEmpty())
        box.setDirectory(dialog.initialDir);
    if (dialog.kind == FileDialog::Kind::Save) {
        box.setAcceptMode(QFileDialog::AcceptSave);
        box.setFileMode(QFileDialog::AnyFile);
        box.setOption(QFileDialog::DontConfirmOverwrite, !dialog.overwritePrompt);
    } else {
        box.setAcceptMode(QFileDialog::AcceptOpen);
        // A typed name is taken even when no such file exists.
        box.setFileMode(QFileDialog::AnyFile);
        if (dialog.allowMultiSelect)
            box.setFileMode(QFileDialog::ExistingFiles);
    }
    if (!dialog.fileName.isEmpty())
        box.selectFile(dialog.fileName);
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return false;
    // Paths reach the program in the system's own spelling (backslashes on
    // Windows), which is what the path functions take apart.
    dialog.files.clear();
    for (const QString &file : box.selectedFiles())
        dialog.files << QDir::toNativeSeparators(file);
    dialog.fileName = dialog.files.first();
    return true;
}

std::optional<QString> QtDialogService::chooseFolder(const QString &title, const QString &initialFolder)
{
    const QString folder = QFileDialog::getExistingDirectory(owner(), title, initialFolder);
    if (folder.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(folder);
}

bool QtDialogService::openFolder(const QString &folder)
{
    // False where no program to open folders with is found (on Linux, no
    // xdg-open or another opener Qt knows).
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

int QtDialogService::execModal(QObject &window)
{
    if (auto *dialog = qobject_cast<QDialog *>(&window))
        return dialog->exec();
    return 0;
}

} // namespace corvane
