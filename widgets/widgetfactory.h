#pragma once
// Small factories for the controls of the pages: each control gets its object
// name (the name the handlers use) and an accessible name, so screen readers
// and tests find it by what the user reads.
#include <QFont>
#include <QIcon>
#include <QSize>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace corvane::ui {

// A push button that Enter and Space press; `iconName` names its picture in the desktop's icon theme
// (see themeIcon for the names that have a bundled picture).
QPushButton *button(QWidget *parent, const QString &objectName, const QString &caption,
                    const QString &iconName = QString());
// Gives a button of this factory its designed size, or what its caption and
// picture need where the desktop's font or style takes more room: a caption
// is never cut.
void keepDesignSize(QPushButton &button, QSize designSize);
QLabel *label(QWidget *parent, const QString &objectName, const QString &text);
// A one-line edit whose accessible name is the caption shown beside it.
QLineEdit *lineEdit(QWidget *parent, const QString &objectName, const QString &accessibleName,
                    bool readOnly = false);
// A one-line edit of at least its design size, and wide and high enough to
// show `fitText` whole in any style and font.
QLineEdit *lineEditFitting(QWidget *parent, const QString &objectName, const QString &accessibleName,
                           const QString &fitText, QSize designSize);
// A check box whose box stands out from the window on a dark desktop too,
// where styles draw it in shades of the window's own colour.
QCheckBox *checkBox(QWidget *parent, const QString &objectName, const QString &caption);
// A drop-down list of fixed items; screen readers announce it by
// `accessibleName`, with the chosen item as its value.
QComboBox *dropDownList(QWidget *parent, const QString &objectName, const QString &accessibleName);
// A list in which several items can be selected; no search by typing.
QListWidget *multiSelectList(QWidget *parent, const QString &objectName, const QString &accessibleName);
// A plain container with an object name and no margins of its own.
QWidget *panel(QWidget *parent, const QString &objectName);

// The picture for `name` from the desktop's icon theme, or our own bundled
// picture when the theme lacks it (or no theme is set), so buttons look right
// in any desktop, light or dark. The names with a bundled picture, and the
// buttons they are meant for:
//   document-open     "Open File"
//   folder-open       "Output Dir" and other folder choices
//   document-save     "Save File"
//   document-save-as  "Target File"
//   edit-cut          "Split File", "Cut and Save"
//   insert-object     "Join Files"
//   list-add          "Source Files", "Add File to the end"
//   insert-text       "Add File at Cursor"
//   go-jump           "Go!"
//   go-up, go-down    "Move Up", "Move Down"
//   list-remove       "Remove"
//   edit-clear        "Clear List"
//   edit-select-all   "Select All"
//   help-contents     "Help"
//   help-about        "About"
//   window-close      "Close"
//   dialog-ok         "OK"
//   dialog-cancel     "Cancel"
// Other names come from the theme only (a null icon when it lacks them).
QIcon themeIcon(const QString &name);
// Gives a filled panel its designed height, or what its rows need when the
// desktop's font is taller than the design allowed for (the rows would be
// squeezed and their texts cut).
void fixPanelHeight(QWidget &panel, int designedHeight);
// The program's own icon, bundled in the sizes 16 to 256 pixels.
QIcon applicationIcon();
// The text views' font: "Courier New" of 10 points where it is installed,
// else the system's fixed-width font at 10 points (or, where the system
// names none that is, an installed family whose characters are all alike).
QFont fixedWidthFont();

} // namespace corvane::ui
