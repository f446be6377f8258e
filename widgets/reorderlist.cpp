#include "widgets/reorderlist.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>

namespace corvane::ui {

namespace {

const QString kRowsFormat = QStringLiteral("application/x-corvane-list-rows");

} // namespace

ReorderList::ReorderList(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
}

QByteArray ReorderList::marker() const
{
    // The list and the program: only a drag that began in this very list
    // reorders it.
    return QByteArray::number(quintptr(this)) + ' ' + QByteArray::number(QCoreApplication::applicationPid());
}

QMimeData *ReorderList::selectedRowsData() const
{
    // The items in the model's own form as well, so that the view shows
    // where they would go.
    QMimeData *data = model()->mimeData(selectedIndexes());
    if (!data)
        data = new QMimeData;
    data->setData(kRowsFormat, marker());
    return data;
}

bool ReorderList::takes(const QMimeData *data) const
{
    return data && (!allowed_ || allowed_()) && data->data(kRowsFormat) == marker();
}

void ReorderList::startDrag(Qt::DropActions)
{
    if ((allowed_ && !allowed_()) || selectedItems().isEmpty())
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(selectedRowsData());
    // The drop moves the items; whatever the drag reports, nothing is
    // removed here afterwards.
    drag->exec(Qt::MoveAction);
}

int ReorderList::rowAt(const QPoint &position) const
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return count();
    const QRect rect = visualRect(index);
    return position.y() < rect.center().y() ? index.row() : index.row() + 1;
}

void ReorderList::dragEnterEvent(QDragEnterEvent *event)
{
    if (!takes(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void ReorderList::dragMoveEvent(QDragMoveEvent *event)
{
    if (!takes(event->mimeData())) {
        event->ignore();
        return;
    }
    // The view draws where the items would go.
    QListWidget::dragMoveEvent(event);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void ReorderList::dropEvent(QDropEvent *event)
{
    if (!takes(event->mimeData())) {
        event->ignore();
        return;
    }
    const int row = rowAt(event->position().toPoint());
    event->setDropAction(Qt::MoveAction);
    event->accept();
    setState(NoState);
    viewport()->update();
    emit selectedRowsDropped(row);
}

} // namespace corvane::ui
