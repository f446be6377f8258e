/*
 * Builds Qt controls as children of the given parent, which then owns and deletes them; the caller
 * gets a plain pointer for further setup. Captions serve a second time as accessible names, once
 * their shortcut markers are stripped. Labels and panels get an object name only.
 */
#include "platform/widgetfactory.h"

#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace corvane::ui {

namespace {
// A list box that does not jump to an item when the user types its first letters.
class NoSearchList : public QListWidget {
public:
    using QListWidget::QListWidget;
    // Qt's item views pass typed characters here; the empty body leaves the current item and the
    // selection alone.
    void keyboardSearch(const QString &) override {}
};

// Works on its own copy, so the control still shows the marker: "&Split" keeps its shortcut and is
// read out as "Split".
QString withoutMnemonic(QString caption)
{
    caption.remove(QLatin1Char('&'));
    return caption.trimmed();
}
} // namespace

QPushButton *button(QWidget *parent, const QString &objectName, const QString &caption, const QString &iconName)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAccessibleName(withoutMnemonic(caption));
    // Buttons inside a dialog are otherwise auto-default, and Enter could press one.
    b->setAutoDefault(false);
    if (!iconName.isEmpty())
        b->setIcon(QIcon::fromTheme(iconName));
    return b;
}

QLabel *label(QWidget *parent, const QString &objectName, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(objectName);
    return l;
}

QLineEdit *lineEdit(QWidget *parent, const QString &objectName, const QString &accessibleName, bool readOnly)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(objectName);
    e->setAccessibleName(withoutMnemonic(accessibleName));
    e->setReadOnly(readOnly);
    return e;
}

QCheckBox *checkBox(QWidget *parent, const QString &objectName, const QString &caption)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(objectName);
    c->setAccessibleName(withoutMnemonic(caption));
    return c;
}

QListWidget *multiSelectList(QWidget *parent, const QString &objectName, const QString &accessibleName)
{
    auto *l = new NoSearchList(parent);
    l->setObjectName(objectName);
    l->setAccessibleName(withoutMnemonic(accessibleName));
    // A plain click replaces the selection; Ctrl and Shift extend it.
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return l;
}

QWidget *panel(QWidget *parent, const QString &objectName)
{
    auto *w = new QWidget(parent);
    w->setObjectName(objectName);
    return w;
}

} // namespace corvane::ui
