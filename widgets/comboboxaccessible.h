#pragma once
// What screen readers learn of a drop-down list: its chosen item and the
// label that names it. On Linux the list's name is its chosen item, as Qt
// gives it there, so a change of the item is announced as a change of the
// name; the label is told through a labelled-by relation. On Windows the
// name is the label and the value the item. (Qt finds a list's label only
// among labels whose buddy the list is; a label over a size box and its unit
// list has the size box as its buddy.)
class QComboBox;
class QLabel;

namespace corvane::ui {

// Makes every QComboBox with an accessible name announce its item and label.
// Done once; later calls change nothing.
void nameComboBoxesByTheirAccessibleName();

// The label that names the list, for its labelled-by relation.
void setLabelOf(QComboBox &list, QLabel &label);

} // namespace corvane::ui
