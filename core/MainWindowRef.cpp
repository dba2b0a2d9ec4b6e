#include "core/MainWindowRef.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace {
QPointer<QWidget> registered;
std::function<void()> childClosed;

QMdiArea *workArea()
{
    auto *main = qobject_cast<QMainWindow *>(mainWindow());
    return main ? qobject_cast<QMdiArea *>(main->centralWidget()) : nullptr;
}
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
    QMdiArea *area = workArea();
    if (!area) {
        screen->show();
        return;
    }
    QMdiSubWindow *frame = area->addSubWindow(screen);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->show();
    screen->setFocus();
}

void placeChildWindow(QWidget *screen)
{
    if (QMdiArea *area = workArea()) {
        QMdiSubWindow *frame = area->addSubWindow(screen, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        frame->hide();
    }
}

QWidget *childWindowFrame(QWidget *screen)
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(screen->parentWidget()))
        return frame;
    return screen;
}
