#include "tests/support/PaintingOff.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

PaintingOff::PaintingOff()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        window->setUpdatesEnabled(false);
    qApp->installEventFilter(this);
}

PaintingOff::~PaintingOff()
{
    qApp->removeEventFilter(this);
}

// A window's show event comes before the platform exposes it, so it is never painted at all.
bool PaintingOff::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->isWindow() && widget->updatesEnabled())
            widget->setUpdatesEnabled(false);
    }
    return false;
}
