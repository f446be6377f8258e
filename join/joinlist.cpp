#include "join/joinlist.h"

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
    for (const QString &file : chosen)
        if (!listed.contains(file, Qt::CaseSensitive) && !added.contains(file, Qt::CaseSensitive))
            added << file;
    return added;
}

bool moveCurrentUp(JoinList &list) { return moveCurrentBy(list, -1); }
bool moveCurrentDown(JoinList &list) { return moveCurrentBy(list, +1); }

bool removeSelected(JoinList &list)
{
    if (list.selectedCount() == 0)
        return false;
    int current = list.current;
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
