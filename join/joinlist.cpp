/*
 * Edits and orders the list of files to join and proposes a target name from its first source. A
 * JoinList pairs items with selected by index, and current is an index into them or -1, so each
 * edit must keep all three in step. The moving and removing functions return false and leave the
 * list alone when nothing would change.
 */
#include "join/joinlist.h"

#include <QRegularExpression>

#include <algorithm>

namespace corvane {

namespace {

bool moveCurrentBy(JoinList &list, int offset)
{
    const int from = list.current;
    const int to = from + offset;
    if (list.selectedCount() != 1 || from < 0 || from >= list.items.size() || to < 0 || to >= list.items.size())
        return false;
    // The selection marks travel with their items; the moved item is selected.
    list.items.swapItemsAt(from, to);
    // Both rows need a mark here, whereas value(i) in the functions below reads a missing one as
    // unselected.
    list.selected.swapItemsAt(from, to);
    list.selected[to] = true;
    list.current = to;
    return true;
}

} // namespace

int JoinList::selectedCount() const { return static_cast<int>(selected.count(true)); }

QStringList filesToAdd(const QStringList &listed, const QStringList &chosen)
{
    QStringList added;
    // Checking added as well drops a file chosen twice; names differing only in case both stay.
    for (const QString &file : chosen)
        if (!listed.contains(file, Qt::CaseSensitive) && !added.contains(file, Qt::CaseSensitive))
            added << file;
    return added;
}

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The run of digits or of other characters that starts at `at`.
QStringView runAt(QStringView text, qsizetype at)
{
    // Needs a position inside the text; the run then holds at least one character, so
    // naturallyBefore always advances.
    const bool digits = isDigit(text[at]);
    qsizetype end = at;
    while (end < text.size() && isDigit(text[end]) == digits)
        ++end;
    return text.sliced(at, end - at);
}

// Two runs of digits as numbers of any length: fewer significant digits is
// smaller; equal numbers compare equal whatever their leading zeros.
int compareNumbers(QStringView a, QStringView b)
{
    // The last digit stays, so "000" becomes "0" and not an empty run.
    while (a.size() > 1 && a.front() == u'0')
        a = a.sliced(1);
    while (b.size() > 1 && b.front() == u'0')
        b = b.sliced(1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

} // namespace

// "a2" sorts before "a10": the runs "a" tie, then 2 has fewer digits than 10.
bool naturallyBefore(const QString &a, const QString &b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const QStringView runA = runAt(a, i);
        const QStringView runB = runAt(b, j);
        const bool numbers = isDigit(runA.front()) && isDigit(runB.front());
        const int order = numbers ? compareNumbers(runA, runB) : runA.compare(runB, Qt::CaseInsensitive);
        if (order != 0)
            return order < 0;
        // Tied runs can differ in length, as "01" and "1" do, so each side advances by its own.
        i += runA.size();
        j += runB.size();
    }
    if ((i < a.size()) != (j < b.size()))
        return j < b.size(); // the shorter comes first
    // Names still tied, such as "a01" and "a1", get a fixed order, and only identical strings
    // count as equal.
    return a < b;
}

QStringList naturallyOrdered(QStringList files)
{
    std::stable_sort(files.begin(), files.end(), naturallyBefore);
    return files;
}

bool moveCurrentUp(JoinList &list) { return moveCurrentBy(list, -1); }
bool moveCurrentDown(JoinList &list) { return moveCurrentBy(list, +1); }

bool moveSelectedTo(JoinList &list, int row)
{
    // The new order: the unselected items before the row, the selected ones,
    // then the other unselected ones. Indices tell the items apart.
    QList<int> before, moved, after;
    // The row counts in the old list: with five items, 1 and 3 selected and row 3, the order
    // becomes 0, 2, 1, 3, 4.
    for (int i = 0; i < list.items.size(); ++i)
        (list.selected.value(i) ? moved : i < row ? before : after) << i;
    const QList<int> order = before + moved + after;
    bool changed = false;
    for (int i = 0; i < order.size(); ++i)
        changed = changed || order[i] != i;
    if (!changed)
        return false;
    JoinList reordered;
    for (int i : order) {
        reordered.items << list.items[i];
        reordered.selected << list.selected.value(i);
    }
    reordered.current = static_cast<int>(order.indexOf(list.current));
    list = reordered;
    return true;
}

QString proposedTarget(const QString &firstSource, const path::Rules &rules)
{
    const QString folder = path::extractFilePath(firstSource, rules);
    QString name = path::extractFileName(firstSource, rules);
    const QString extension = path::extractFileExt(name, rules);
    // The match takes the extension after the number too: "film.avi_part_1.avi" gives "film.avi".
    name.remove(QRegularExpression(QStringLiteral("_part_[0-9]+") + QRegularExpression::escape(extension)));
    return folder + name;
}

bool removeSelected(JoinList &list)
{
    if (list.selectedCount() == 0)
        return false;
    int current = list.current;
    // Going backwards keeps the indices still to be visited valid. With current 4 and rows 1 and 3
    // removed, current ends at 2.
    for (qsizetype i = list.items.size() - 1; i >= 0; --i) {
        if (!list.selected.value(i))
            continue;
        list.items.removeAt(i);
        list.selected.removeAt(i);
        if (i == current)
            current = -1;
        else if (i < current)
            --current;
    }
    list.current = current;
    return true;
}

} // namespace corvane
