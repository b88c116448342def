#include "shell/ButtonKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace quarrow {

namespace {

bool isReturn(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

// A push button that holds the keyboard focus itself, not one that a key passes on its way up from the
// focused item. A check box keeps Return for the default action, as on the desktop.
bool isFocusedPushButton(QObject* object)
{
    auto* item = qobject_cast<QQuickItem*>(object);
    return item && item->window() && item->window()->activeFocusItem() == item &&
           item->inherits("QQuickAbstractButton") && item->isEnabled() && !item->property("checkable").toBool();
}

} // namespace

void ButtonKeys::install()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || application->findChild<ButtonKeys*>(QString(), Qt::FindDirectChildrenOnly)) return;
    application->installEventFilter(new ButtonKeys(application));
}

bool ButtonKeys::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (!isReturn(key) || !isFocusedPushButton(watched)) return false;
    if (type == QEvent::ShortcutOverride) {
        // The focused button takes the key before any shortcut of the window (a default button's) does.
        event->accept();
        return true;
    }
    const QEvent::Type spaceType = type == QEvent::KeyPress ? QEvent::KeyPress : QEvent::KeyRelease;
    QKeyEvent space(spaceType, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), key.isAutoRepeat());
    QCoreApplication::sendEvent(watched, &space);
    return true;
}

} // namespace quarrow
