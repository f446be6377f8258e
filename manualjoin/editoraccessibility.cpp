/*
 * Keeps one flag, whether assistive technology is active, and derives from it which accessible
 * interface a marked component gets and which changes it reports. The first component set up reads
 * the flag and installs a factory and an observer for the whole program. From then on the observer
 * passes each change on, and the marked components among all widgets are brought up to date.
 */
#include "manualjoin/editoraccessibility.h"

#include <Qsci/qsciscintilla.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>

namespace corvane {

namespace {

using Sci = QsciScintillaBase;

const char *const kPlainWhileUnused = "corvanePlainAccessibilityWhileUnused";

bool assistiveTechnologyActive = false;

bool wantsPlainInterface(QObject *object)
{
    return object && object->isWidgetType() && object->property(kPlainWhileUnused).toBool();
}

QAccessibleInterface *plainInterfaceFactory(const QString &className, QObject *object)
{
    if (assistiveTechnologyActive || className != QLatin1String("QsciScintilla") || !wantsPlainInterface(object))
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::EditableText);
}

// A change is reported when its flags meet the mask; the flags that only
// qualify a change (by whom, which step of an undo) meet it for any change.
void reportChanges(QsciScintilla &component)
{
    constexpr unsigned long qualifiers = Sci::SC_PERFORMED_USER | Sci::SC_PERFORMED_UNDO | Sci::SC_PERFORMED_REDO
        | Sci::SC_MULTISTEPUNDOREDO | Sci::SC_LASTSTEPINUNDOREDO | Sci::SC_MULTILINEUNDOREDO | Sci::SC_STARTACTION;
    // A typed letter carries both the insert flag and the performed-by-user flag; with only the
    // first cleared, the second would still let it through.
    const unsigned long unreported =
        assistiveTechnologyActive ? 0 : qualifiers | Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT;
    component.SendScintilla(Sci::SCI_SETMODEVENTMASK, Sci::SC_MODEVENTMASKALL & ~unreported);
}

class ActivationObserver : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override { assistiveTechnologyChanged(active); }
};

} // namespace

void usePlainAccessibilityWhileUnused(QsciScintilla *component)
{
    static const bool installed = [] {
        // The observer hears only of later changes, so the present state is read here.
        assistiveTechnologyActive = QAccessible::isActive();
        QAccessible::installFactory(plainInterfaceFactory);
        static ActivationObserver observer;
        QAccessible::installActivationObserver(&observer);
        return true;
    }();
    (void)installed;
    component->setProperty(kPlainWhileUnused, true);
    reportChanges(*component);
}

void assistiveTechnologyChanged(bool active)
{
    // Set before the loop, since both the mask and the factory go by it.
    assistiveTechnologyActive = active;
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *component = qobject_cast<QsciScintilla *>(widget);
        if (!component || !wantsPlainInterface(component))
            continue;
        reportChanges(*component);
        if (!active)
            continue;
        QAccessibleInterface *cached = QAccessible::queryAccessibleInterface(widget);
        // A plain interface is known by its lack of a text interface. Deleting it empties Qt's
        // cache for the widget, so the next query asks the factory again, which now declines.
        if (cached && !cached->textInterface())
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cached));
    }
}

} // namespace corvane
