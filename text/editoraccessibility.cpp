/*
 * Gives marked QsciScintilla components a plain accessible interface as long as no assistive
 * technology is active. A property on the component is the mark, a factory installed once looks
 * for it, and a shared flag, updated by an activation observer, decides whether the factory
 * answers.
 */
#include "text/editoraccessibility.h"

#include <Qsci/qsciscintilla.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>

namespace corvane {

namespace {

const char *const kPlainWhileUnused = "corvanePlainAccessibilityWhileUnused";

bool assistiveTechnologyActive = false;

bool wantsPlainInterface(QObject *object)
{
    return object && object->isWidgetType() && object->property(kPlainWhileUnused).toBool();
}

QAccessibleInterface *plainInterfaceFactory(const QString &className, QObject *object)
{
    // Returning null makes Qt go on to the other factories, which is how the full interface is
    // reached.
    if (assistiveTechnologyActive || className != QLatin1String("QsciScintilla") || !wantsPlainInterface(object))
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::EditableText);
}

class ActivationObserver : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override { assistiveTechnologyChanged(active); }
};

} // namespace

void usePlainAccessibilityWhileUnused(QsciScintilla *component)
{
    static const bool installed = [] {
        assistiveTechnologyActive = QAccessible::isActive();
        QAccessible::installFactory(plainInterfaceFactory);
        static ActivationObserver observer;
        QAccessible::installActivationObserver(&observer);
        return true;
    }();
    (void)installed;
    component->setProperty(kPlainWhileUnused, true);
}

void assistiveTechnologyChanged(bool active)
{
    // Set before the loop, because a query made while the flag is still false would create a plain
    // interface again.
    assistiveTechnologyActive = active;
    if (!active)
        return;
    for (QWidget *widget : QApplication::allWidgets()) {
        if (!wantsPlainInterface(widget))
            continue;
        // The query creates an interface where none is cached; with the flag set that is no longer
        // the plain one. A missing text interface therefore tells the plain ones apart, and only
        // those are deleted.
        QAccessibleInterface *cached = QAccessible::queryAccessibleInterface(widget);
        if (cached && !cached->textInterface())
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cached));
    }
}

} // namespace corvane
