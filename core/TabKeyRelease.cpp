#include "core/TabKeyRelease.h"

#include <QKeyEvent>
#include <QPointer>
#include <map>

bool strayTabRelease(QObject *receiver, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !receiver->isWidgetType())
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab && key->key() != Qt::Key_Shift)
        return false;
    // The control that took each of these keys' last press; a control that has gone reads as null.
    static std::map<int, QPointer<QObject>> pressedOn;
    if (type == QEvent::KeyPress) {
        pressedOn[key->key()] = receiver;
        return false;
    }
    const auto pressed = pressedOn.find(key->key());
    if (pressed == pressedOn.end())
        return false;
    const bool stray = pressed->second.data() != receiver;
    // A held key repeats: its next press notes where it goes next.
    if (!key->isAutoRepeat())
        pressedOn.erase(pressed);
    if (stray)
        event->accept();
    return stray;
}
