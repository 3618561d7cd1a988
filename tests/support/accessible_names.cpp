/*
 * Lists the widgets a Tab user can reach in a window that a screen reader would announce with no
 * name. It follows the focus chain from root and keeps the widgets inside root that tabReaches
 * accepts. accessibleNameOf asks for each name, falling back to the parent's name when a widget is
 * its parent's focus proxy.
 */
#include "quarn/test/accessible_names.h"

#include <QAccessible>
#include <QWidget>

namespace quarn::test {
namespace {

QString accessibleNameOf(QWidget& widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&widget);
    const QString name = face != nullptr ? face->text(QAccessible::Name).trimmed() : QString();
    QWidget* parent = widget.parentWidget();
    // A nameless focus proxy takes its parent's name, and the recursion climbs through nested
    // proxies.
    if (name.isEmpty() && parent != nullptr && parent->focusProxy() == &widget) {
        return accessibleNameOf(*parent);
    }
    return name;
}

bool tabReaches(const QWidget& widget, const QWidget& root) {
    return (widget.focusPolicy() & Qt::TabFocus) != 0 && widget.isEnabled() &&
           widget.isVisibleTo(&root) && widget.focusProxy() == nullptr;
}

} // namespace

QStringList unnamedFocusableWidgets(QWidget& root) {
    QStringList unnamed;
    // The chain is a ring through every widget of the top-level window; the bound only guards
    // against a ring that someone broke.
    QWidget* widget = root.nextInFocusChain();
    for (int steps = 0; widget != &root && widget != nullptr && steps < 100000; ++steps) {
        // The chain spans the whole top-level window, so widgets outside root are skipped.
        if (root.isAncestorOf(widget) && tabReaches(*widget, root) &&
            accessibleNameOf(*widget).isEmpty()) {
            unnamed.append(QString::fromLatin1(widget->metaObject()->className()) +
                           QLatin1Char(' ') + widget->objectName());
        }
        widget = widget->nextInFocusChain();
    }
    return unnamed;
}

} // namespace quarn::test
