#pragma once
// Small pieces both join pages share between their widgets and the logic.
#include "join/joinchecks.h"
#include "platform/dialogservice.h"
#include "platform/paths.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>

namespace corvane::ui {

// The texts of a list box's items, first to last.
inline QStringList itemTexts(const QListWidget &list)
{
    QStringList texts;
    texts.reserve(list.count());
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

// The folder button is shown while the name box holds a name.
inline void showWhileNamed(QPushButton &folderButton, const QLineEdit &name)
{
    folderButton.setVisible(!path::trim(name.text()).isEmpty());
}

// Shows the folder of the named file (with its trailing separator) in the
// user's file manager, or says that the desktop cannot show it.
inline void openFolderOf(DialogService &dialogs, const QLineEdit &name)
{
    const QString folder = path::extractFilePath(name.text());
    if (!dialogs.openFolder(folder))
        dialogs.plain(folderNotShownMessage(folder));
}

} // namespace corvane::ui
