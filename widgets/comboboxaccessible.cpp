/*
 * Puts a custom accessible object in place of Qt's own for combo boxes that have an accessible
 * name. Qt asks the factory when an object's interface is first queried and caches the answer, so
 * the factory has to be installed before that. The label travels separately, as a property on the
 * box that is read anew at each relations query.
 */
#include "widgets/comboboxaccessible.h"

#include "platform/system.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>

namespace corvane::ui {

namespace {

const char *const kLabelProperty = "corvaneLabel";

class NamedComboBoxAccessible : public QAccessibleWidget {
public:
    explicit NamedComboBoxAccessible(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QComboBox *box() const { return static_cast<QComboBox *>(object()); }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value || (kind == QAccessible::Name && !kWindowsBuild))
            return box()->currentText();
        return QAccessibleWidget::text(kind);
    }

    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        const auto *label = qobject_cast<QLabel *>(box()->property(kLabelProperty).value<QObject *>());
        if (label && (match & QAccessible::Label)) {
            QAccessibleInterface *labelInterface = QAccessible::queryAccessibleInterface(const_cast<QLabel *>(label));
            // Qt already reports a label whose buddy is this list; appending it again would give
            // the same relation twice.
            const bool listed = std::any_of(found.cbegin(), found.cend(),
                                            [labelInterface](const auto &r) { return r.first == labelInterface; });
            if (labelInterface && !listed)
                found.append({labelInterface, QAccessible::Label});
        }
        return found;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        // The popup view's visibility decides both flags, so expanded and collapsed can't
        // disagree.
        s.expanded = box()->view()->isVisible();
        s.collapsed = !s.expanded;
        return s;
    }

    // The one child is the list that drops down.
    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == box()->view() ? 0 : -1;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        // Show-menu and press both toggle the popup, so either one closes an open list; other
        // actions go to the base class.
        if (action != showMenuAction() && action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
    }
};

QAccessibleInterface *namedComboBoxFactory(const QString &className, QObject *object)
{
    auto *box = qobject_cast<QComboBox *>(object);
    // Qt tries each class name up the inheritance chain, so a subclass can match at its base's
    // turn. Null sends Qt on to its standard object, which then stays cached: a name set after the
    // first query comes too late.
    if (className != QLatin1String("QComboBox") || !box || box->accessibleName().isEmpty())
        return nullptr;
    return new NamedComboBoxAccessible(box);
}

} // namespace

void setLabelOf(QComboBox &list, QLabel &label)
{
    list.setProperty(kLabelProperty, QVariant::fromValue<QObject *>(&label));
}

void nameComboBoxesByTheirAccessibleName()
{
    // The static's initialiser runs once; the comma gives the void call a value to store.
    static const bool installed = (QAccessible::installFactory(namedComboBoxFactory), true);
    Q_UNUSED(installed);
}

} // namespace corvane::ui
