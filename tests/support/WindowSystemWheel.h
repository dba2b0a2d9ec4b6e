#pragma once
// Wheel notches as the window system delivers them: marked spontaneous, so a control that has
// no use for the wheel passes it on to its window, as it does for the operator's wheel.

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>
#include <cstdlib>

// Turns the wheel over a control by whole notches (positive away from the operator).
inline void wheelOver(QWidget *control, int notches)
{
    for (int i = 0; i < std::abs(notches); ++i) {
        const QPoint at(5, 5);
        QWheelEvent event(at, control->mapToGlobal(at), QPoint(), QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(control, &event);   // sendEvent would clear the mark
    }
}
