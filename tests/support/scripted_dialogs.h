#pragma once
// A dialog service for tests: answers come from a script, and everything that
// was shown is recorded. An unscripted question fails the test and answers No.
#include "platform/dialogservice.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace corvane::test {

struct ShownMessage {
    MessageForm form;
    QString caption;
    QString text;
    DefaultButton defaultButton = DefaultButton::Yes;
};

class ScriptedDialogs : public DialogService {
public:
    // Script: answers to confirmations and warnings, in order.
    void answer(Answer a) { answers_.push_back(a); }
    // Script: the next file dialog confirms these files (first is fileName).
    void chooseFiles(const QStringList &files) { fileChoices_.push_back(files); }
    void chooseFile(const QString &file) { chooseFiles(QStringList{file}); }
    // Script: the next file dialog is cancelled.
    void cancelFileDialog() { fileChoices_.push_back(QStringList{}); }
    // Script: the next folder chooser returns this folder (empty: cancelled).
    void chooseFolderResult(const QString &folder) { folderChoices_.push_back(folder); }
    // Script: called while a modal window is "shown"; its result is returned.
    void onModal(std::function<int(QObject &)> handler) { modalHandlers_.push_back(std::move(handler)); }
    // Called whenever any message is shown, before it returns (for checks of
    // the window's state at that moment).
    std::function<void(const ShownMessage &)> onMessage;

    // Record.
    std::vector<ShownMessage> messages;
    QStringList failureReports; // the texts as the report shows them
    std::vector<FileDialog> fileDialogs; // the dialogs as they were opened
    QStringList openedFolders;
    // Script: whether the desktop can show folders.
    bool foldersCanBeShown = true;
    QStringList folderChooserTitles;
    int modalCount = 0;

    QStringList messageTexts() const;
    void clear();
    bool scriptUsedUp() const { return answers_.empty() && fileChoices_.empty() && folderChoices_.empty(); }

    Answer showMessage(MessageForm form, const QString &text, DefaultButton defaultButton) override;
    void failureReport(const QString &errorText) override;
    bool execute(FileDialog &dialog) override;
    std::optional<QString> chooseFolder(const QString &title, const QString &initialFolder) override;
    bool openFolder(const QString &folder) override;
    int execModal(QObject &window) override;

private:
    std::deque<Answer> answers_;
    std::deque<QStringList> fileChoices_;
    std::deque<QString> folderChoices_;
    std::deque<std::function<int(QObject &)>> modalHandlers_;
};

} // namespace corvane::test
