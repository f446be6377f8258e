#pragma once
// What screen readers learn of a drop-down list that has an accessible name:
// that name, with the chosen item as its value. (Qt names a list on Linux by
// its chosen item alone and leaves the name to a label whose buddy it is; a
// list that shares its label with another control has none then.)
namespace corvane::ui {

// Makes every QComboBox with an accessible name announce that name. Done
// once; later calls change nothing.
void nameComboBoxesByTheirAccessibleName();

} // namespace corvane::ui
