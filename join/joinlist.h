#pragma once
// The ordered list of files to join on the join-any page: its items in
// joining order, which of them are selected, and the current item (the one
// with the focus, -1 for none). The page reads this state from its list box,
// applies one operation and shows the result.
#include "platform/paths.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace corvane {

struct JoinList {
    QStringList items;
    QList<bool> selected; // one flag per item
    int current = -1;

    int selectedCount() const;
};

// The chosen files that are not yet listed, in the order chosen; a path is
// compared as an exact, case-sensitive string, so a file chosen twice in one
// go comes once.
QStringList filesToAdd(const QStringList &listed, const QStringList &chosen);

// Whether `a` comes before `b` in the order a person means: runs of digits
// are compared as numbers (x_part_2 before x_part_10), other text without
// regard to case; names equal so far keep the case-sensitive order.
bool naturallyBefore(const QString &a, const QString &b);
// Files chosen together in one dialog, in that order (a stable sort). The
// dialog's own order is that of the desktop's list, where part_10 comes
// before part_2.
QStringList naturallyOrdered(QStringList files);

// Moves the current item one place up (down) when exactly one item is
// selected and the current item is not the first (last). The moved item stays
// current and is selected. Returns whether anything moved.
bool moveCurrentUp(JoinList &list);
bool moveCurrentDown(JoinList &list);

// Moves the selected items, in their order, to stand where the item at `row`
// stood (a row equal to the count: at the end), as dragging them there does.
// They stay selected and the current item stays the same item. Returns
// whether the order changed.
bool moveSelectedTo(JoinList &list, int row);

// The target proposed for a list whose first file is `firstSource`: in its
// folder, its name without the part suffix, as a merge names a split set's
// file ("_part_" with a number, immediately followed by the name's extension,
// is removed with that extension: movie.avi_part_1.avi gives movie.avi).
QString proposedTarget(const QString &firstSource, const path::Rules &rules = path::nativeRules());

// Deletes every selected item, from the last to the first; the current item
// stays current when it is kept. Returns whether anything was deleted.
bool removeSelected(JoinList &list);

} // namespace corvane
