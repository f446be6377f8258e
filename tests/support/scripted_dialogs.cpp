/*
 * Plays the user for code that opens dialogs. Each call is recorded first, then takes the front
 * entry of the queue for its kind, so entries must be queued before the call that needs them. A
 * message, file dialog or folder chooser that finds its queue empty marks the test as failed but
 * still returns a refusal, and the code under test runs on.
 */
#include "support/scripted_dialogs.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace corvane::test {

QStringList ScriptedDialogs::messageTexts() const
{
    QStringList texts;
    for (const ShownMessage &m : messages)
        texts << m.text;
    return texts;
}

// Empties the record only. Queued answers, choices and modal handlers stay, as do onMessage and
// foldersCanBeShown.
void ScriptedDialogs::clear()
{
    messages.clear();
    failureReports.clear();
    fileDialogs.clear();
    openedFolders.clear();
    folderChooserTitles.clear();
    modalCount = 0;
}

Answer ScriptedDialogs::showMessage(MessageForm form, const QString &text, DefaultButton defaultButton)
{
    const ShownMessage shown{form, captionOf(form), text, defaultButton};
    messages.push_back(shown);
    // Runs before the answer is taken, so the callback can still queue the answer to this very
    // message.
    if (onMessage)
        onMessage(shown);
    if (form != MessageForm::Confirmation && form != MessageForm::Warning)
        return Answer::Ok;
    if (answers_.empty()) {
        ADD_FAILURE() << "unscripted question: " << text.toStdString();
        return Answer::No;
    }
    const Answer a = answers_.front();
    answers_.pop_front();
    return a;
}

void ScriptedDialogs::failureReport(const QString &errorText)
{
    failureReports << failureReportText(errorText);
}

bool ScriptedDialogs::execute(FileDialog &dialog)
{
    fileDialogs.push_back(dialog);
    if (fileChoices_.empty()) {
        ADD_FAILURE() << "unscripted file dialog";
        return false;
    }
    const QStringList files = fileChoices_.front();
    fileChoices_.pop_front();
    // An empty list stands for cancelling, which also keeps first() below from running on an empty
    // list.
    if (files.isEmpty())
        return false;
    dialog.files = files;
    dialog.fileName = files.first();
    return true;
}

std::optional<QString> ScriptedDialogs::chooseFolder(const QString &title, const QString &)
{
    folderChooserTitles << title;
    if (folderChoices_.empty()) {
        ADD_FAILURE() << "unscripted folder chooser";
        return std::nullopt;
    }
    const QString folder = folderChoices_.front();
    folderChoices_.pop_front();
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

bool ScriptedDialogs::openFolder(const QString &folder)
{
    openedFolders << folder;
    return foldersCanBeShown;
}

int ScriptedDialogs::execModal(QObject &window)
{
    ++modalCount;
    auto *widget = qobject_cast<QWidget *>(&window);
    if (widget)
        widget->show();
    // Without a queued handler the window counts as closed with 0, and the test does not fail.
    int result = 0;
    if (!modalHandlers_.empty()) {
        result = modalHandlers_.front()(window);
        modalHandlers_.pop_front();
    }
    if (widget)
        widget->hide();
    return result;
}

} // namespace corvane::test
