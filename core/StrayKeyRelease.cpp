#include "core/StrayKeyRelease.h"

#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <map>

namespace {

constexpr char kOneControl[] = "strayKeyReleaseOneControl";

// The key as its press and release both name it: the keyboard's own code for the key where
// there is one, else Qt's key. Shift+Tab goes down as Backtab and comes up as Tab once Shift
// is up first, so the two are one key.
quint64 keyOf(const QKeyEvent *key)
{
    if (const quint32 scan = key->nativeScanCode())
        return (quint64(1) << 32) | scan;
    return quint32(key->key() == Qt::Key_Backtab ? Qt::Key_Tab : key->key());
}

// The control a key goes to: the receiver, or the control made of parts that it is a part of.
QObject *controlOf(QObject *receiver)
{
    for (QWidget *w = static_cast<QWidget *>(receiver); w && !w->isWindow(); w = w->parentWidget())
        if (w->property(kOneControl).toBool())
            return w;
    return receiver;
}

} // namespace

void keepKeysWithinControl(QWidget *control) { control->setProperty(kOneControl, true); }

bool strayKeyRelease(QObject *receiver, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !receiver->isWidgetType())
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    QObject *control = controlOf(receiver);
    // The control that took each held key's last press; a control that has gone reads as null.
    static std::map<quint64, QPointer<QObject>> pressedOn;
    if (type == QEvent::KeyPress) {
        pressedOn[keyOf(key)] = control;
        return false;
    }
    const auto pressed = pressedOn.find(keyOf(key));
    if (pressed == pressedOn.end())
        return false;
    const bool stray = pressed->second.data() != control;
    // A held key repeats: its next press notes where it goes next.
    if (!key->isAutoRepeat())
        pressedOn.erase(pressed);
    if (stray)
        event->accept();
    return stray;
}
