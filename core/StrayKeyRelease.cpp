#include "core/StrayKeyRelease.h"

#include <QKeyEvent>
#include <QPointer>
#include <map>

namespace {

// The key as its press and release both name it: the keyboard's own code for the key where
// there is one, else Qt's key. Shift+Tab goes down as Backtab and comes up as Tab once Shift
// is up first, so the two are one key.
quint64 keyOf(const QKeyEvent *key)
{
    if (const quint32 scan = key->nativeScanCode())
        return (quint64(1) << 32) | scan;
    return quint32(key->key() == Qt::Key_Backtab ? Qt::Key_Tab : key->key());
}

} // namespace

bool strayKeyRelease(QObject *receiver, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !receiver->isWidgetType())
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    // The control that took each held key's last press; a control that has gone reads as null.
    static std::map<quint64, QPointer<QObject>> pressedOn;
    if (type == QEvent::KeyPress) {
        pressedOn[keyOf(key)] = receiver;
        return false;
    }
    const auto pressed = pressedOn.find(keyOf(key));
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
