#pragma once
// Drives the manual split page as a user does: a file opened through the
// scripted dialogs, points clicked on the view, pieces saved under names
// given to the save dialog.
#include "app/Unit1.h"
#include "support/scripted_dialogs.h"
#include "manualsplit/largetextview.h"

#include <QPushButton>
#include <QTest>

namespace corvane::test {

struct ManualSplitDriver {
    TForm1 &form;
    ScriptedDialogs &dialogs;

    LargeTextView &view() const { return *form.SynEdit1; }

    void show()
    {
        form.ManualSplitPoints1Click();
    }
    void open(const QString &path)
    {
        dialogs.chooseFile(path);
        form.BitBtn1->click();
    }
    // A real left click where the position is drawn, its line brought into
    // sight first; false when the position cannot be seen (far right).
    bool clickAt(TextPosition position)
    {
        if (!view().pointOf(position))
            view().gotoLineAndCenter(position.line);
        const std::optional<QPoint> point = view().pointOf(position);
        if (!point)
            return false;
        QTest::mouseClick(view().viewport(), Qt::LeftButton, {}, *point + QPoint(1, 4));
        return true;
    }
    // "Cut and Save", the save dialog confirmed with this name.
    void cut(const QString &pieceName)
    {
        dialogs.chooseFile(pieceName);
        form.BitBtn2->click();
    }
    // "Select All", then "Cut and Save".
    void cutTheRest(const QString &pieceName)
    {
        form.BitBtn17->click();
        cut(pieceName);
    }
};

} // namespace corvane::test
