#pragma once
// The pages' commands as a user gives them, with the file dialogs answered
// through the scripted dialogs: for tests that drive several pages, one
// command from inside another among them.
#include "app/Unit1.h"
#include "support/scripted_dialogs.h"

#include <QLineEdit>
#include <QPushButton>

namespace corvane::test {

struct PageCommands {
    TForm1 &form;
    ScriptedDialogs &dialogs;

    // Auto-split: the source, the output folder and the size in bytes, then
    // "Split File".
    void split(const QString &source, const QString &outputFolder, int partSize)
    {
        form.Autosplit1Click();
        dialogs.chooseFile(source);
        form.BitBtn3->click();
        dialogs.chooseFolderResult(outputFolder);
        form.BitBtn41->click();
        form.InBytes->setText(QString::number(partSize));
        form.BitBtn4->click();
    }

    // Auto-merge: "Open File" with the first part.
    void openFirstPart(const QString &firstPart)
    {
        form.AutoMerge1Click();
        dialogs.chooseFile(firstPart);
        form.BitBtn26->click();
    }
    // Auto-merge: "Join Files".
    void merge() { form.BitBtn27->click(); }

    // Join-any: the list emptied and filled with the sources, the target
    // chosen, then "Join Files".
    void joinAny(const QStringList &sources, const QString &target)
    {
        form.JoinAnyFiles1Click();
        form.BitBtn22->click();
        dialogs.chooseFiles(sources);
        form.BitBtn19->click();
        dialogs.chooseFile(target);
        form.BitBtn21->click();
        form.BitBtn20->click();
    }

    // Manual join: "Add File to the end" and "Save File".
    void addToTheEnd(const QString &path)
    {
        form.ManualJoinTextFiles1Click();
        dialogs.chooseFile(path);
        form.BitBtn30->click();
    }
    void saveJoinedText(const QString &path)
    {
        form.ManualJoinTextFiles1Click();
        dialogs.chooseFile(path);
        form.BitBtn29->click();
    }
};

} // namespace corvane::test
