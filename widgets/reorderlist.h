#pragma once
// A list whose selected items the user drags to another place in it. The
// list does not move them itself: it tells the row they were dropped before,
// and the page reorders its items as its buttons do. Drops of anything else
// (files from the desktop) go on to the window around it.
#include <QListWidget>

#include <functional>

class QMimeData;

namespace corvane::ui {

class ReorderList : public QListWidget {
    Q_OBJECT
public:
    explicit ReorderList(QWidget *parent = nullptr);

    // Dragging is taken only while this says yes (not while a run uses the list).
    void setReorderAllowed(std::function<bool()> allowed) { allowed_ = std::move(allowed); }
    // What a drag of this list's selected items carries.
    QMimeData *selectedRowsData() const;
    // No search by typing.
    void keyboardSearch(const QString &) override {}

signals:
    // The selected items were dropped before `row` (the count: after the last).
    void selectedRowsDropped(int row);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QByteArray marker() const;
    bool takes(const QMimeData *data) const;
    int rowAt(const QPoint &position) const;
    std::function<bool()> allowed_;
};

} // namespace corvane::ui
