#include "core/MainWindowRef.h"

#include <QPointer>
#include <QWidget>

namespace {
QPointer<QWidget> registered;
}

void setMainWindow(QWidget *window) { registered = window; }

QWidget *mainWindow() { return registered.data(); }

void centreInMainWindow(QWidget *dialog)
{
    QWidget *main = mainWindow();
    if (!main)
        return;
    const QPoint topLeft((main->width() - dialog->width()) / 2, (main->height() - dialog->height()) / 2);
    dialog->move(main->mapToGlobal(topLeft));
}
