#pragma once
// Small factories for the controls of the pages: each control gets its object
// name (the name the handlers use) and an accessible name, so screen readers
// and tests find it by what the user reads.
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace corvane::ui {

QPushButton *button(QWidget *parent, const QString &objectName, const QString &caption,
                    const QString &iconName = QString());
QLabel *label(QWidget *parent, const QString &objectName, const QString &text);
// A one-line edit whose accessible name is the caption shown beside it.
QLineEdit *lineEdit(QWidget *parent, const QString &objectName, const QString &accessibleName,
                    bool readOnly = false);
QCheckBox *checkBox(QWidget *parent, const QString &objectName, const QString &caption);
// A list in which several items can be selected; no search by typing.
QListWidget *multiSelectList(QWidget *parent, const QString &objectName, const QString &accessibleName);
// A plain container with an object name and no margins of its own.
QWidget *panel(QWidget *parent, const QString &objectName);

} // namespace corvane::ui
