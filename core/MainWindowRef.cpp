#include "core/MainWindowRef.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace {
QPointer<QWidget> registered;
std::function<void()> childClosed;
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

void setChildWindowClosedHandler(std::function<void()> handler) { childClosed = std::move(handler); }

void showChildWindow(QWidget *screen)
{
    screen->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(screen, &QObject::destroyed, [] {
        if (childClosed)
            childClosed();
    });
    auto *main = qobject_cast<QMainWindow *>(mainWindow());
    auto *area = main ? qobject_cast<QMdiArea *>(main->centralWidget()) : nullptr;
    if (!area) {
        screen->show();
        return;
    }
    QMdiSubWindow *frame = area->addSubWindow(screen);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->show();
    screen->setFocus();
}
