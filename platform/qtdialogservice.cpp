/*
 * Shows the program's messages and file choices in Qt's modal dialogs and hands the outcome back
 * as plain values. A message takes its icon and buttons from its form; a file dialog is filled
 * from the caller's FileDialog, and its result goes back into the same object only on acceptance.
 * The owner window is asked for afresh at each call, so none is held in between.
 */
#include "platform/qtdialogservice.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace corvane {

namespace {

// Null when no window of the program is active; the dialog then opens without an owner.
QWidget *activeOwner() { return QApplication::activeWindow(); }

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

Answer QtDialogService::message(MessageForm form, const QString &text)
{
    QMessageBox box(iconOf(form), captionOf(form), text, QMessageBox::NoButton, activeOwner());
    // Left to guess, Qt would render text that looks like HTML as markup.
    box.setTextFormat(Qt::PlainText);
    const bool asks = form == MessageForm::Confirmation || form == MessageForm::Warning;
    if (asks) {
        QPushButton *yes = box.addButton(QMessageBox::Yes);
        QPushButton *no = box.addButton(QMessageBox::No);
        yes->setText(QStringLiteral("&Yes"));
        no->setText(QStringLiteral("&No"));
        box.setDefaultButton(yes);
        box.setEscapeButton(no); // Esc and the close box answer No
        box.exec();
        // Only a click on Yes counts as consent; every other way out gives No.
        return box.clickedButton() == yes ? Answer::Yes : Answer::No;
    }
    QPushButton *ok = box.addButton(QMessageBox::Ok);
    ok->setText(QStringLiteral("OK"));
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
    return Answer::Ok;
}

void QtDialogService::failureReport(const QString &errorText)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle(), failureReportText(errorText),
                    QMessageBox::Ok, activeOwner());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString qtFilterFrom(const QString &pairs)
{
    if (pairs.isEmpty())
        return QString();
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    // Steps over whole pairs, so a caption left without patterns is dropped: "A|*.a|B" gives one
    // filter.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        QString caption = parts[i];
        caption.replace(QStringLiteral("(*.*)"), QStringLiteral("(*)"));
        // A caption with a parenthesis is used alone, as Qt reads the patterns from there;
        // otherwise they are appended, so "Video|*.avi;*.mkv" becomes "Video (*.avi *.mkv)".
        filters << (caption.contains(QLatin1Char('(')) ? caption : caption + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

bool QtDialogService::execute(FileDialog &dialog)
{
    QFileDialog box(activeOwner());
    box.setOption(QFileDialog::DontUseNativeDialog, false);
    box.setNameFilter(qtFilterFrom(dialog.filter));
    if (!dialog.initialDir.isEmpty())
        box.setDirectory(dialog.initialDir);
    if (dialog.kind == FileDialog::Kind::Save) {
        box.setAcceptMode(QFileDialog::AcceptSave);
        box.setFileMode(QFileDialog::AnyFile);
        // Qt's option is the negative one, hence the inversion.
        box.setOption(QFileDialog::DontConfirmOverwrite, !dialog.overwritePrompt);
    } else {
        box.setAcceptMode(QFileDialog::AcceptOpen);
        // A typed name is taken even when no such file exists.
        box.setFileMode(QFileDialog::AnyFile);
        // Choosing several files replaces AnyFile, so here the names must exist.
        if (dialog.allowMultiSelect)
            box.setFileMode(QFileDialog::ExistingFiles);
    }
    if (!dialog.fileName.isEmpty())
        box.selectFile(dialog.fileName);
    // On cancel the caller's files and fileName stay untouched; past this check the list has a
    // first entry.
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
    const QString folder = QFileDialog::getExistingDirectory(activeOwner(), title, initialFolder);
    // Qt returns an empty string when the user cancels.
    if (folder.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(folder);
}

void QtDialogService::openFolder(const QString &folder)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

int QtDialogService::execModal(QObject &window)
{
    // A window that is not a QDialog is not run and gives 0, the same number as QDialog::Rejected.
    if (auto *dialog = qobject_cast<QDialog *>(&window))
        return dialog->exec();
    return 0;
}

} // namespace corvane
